#pragma once
// Image files in memory: what kind they are, their header, and their pixels.
#include "Port/d3dx/d3dx8.h"

#include <vector>

namespace port::d3dx {

struct ImageHeader {
    UINT width = 0;
    UINT height = 0;
    bool hasAlpha = false;
    D3DFORMAT format = D3DFMT_UNKNOWN; // as the file holds it
};

struct Picture {
    ImageHeader header;
    std::vector<DWORD> argb; // rows top-down, A8R8G8B8
};

// Both fail (false) on kinds other than PNG, JPEG, TGA, BMP and DDS, and on damage.
bool ReadImageHeader(const BYTE* data, UINT length, ImageHeader* header);
bool DecodeImage(const BYTE* data, UINT length, Picture* picture);

} // namespace port::d3dx
