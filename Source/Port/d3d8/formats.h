#pragma once
// Pixel layouts of the colour formats, and conversion of rows to and from A8R8G8B8.
#include "Port/d3d8/d3d8types.h"

namespace port::d3d8 {

struct FormatLayout {
    D3DFORMAT format;
    int bytesPerPixel;
    DWORD alphaMask, redMask, greenMask, blueMask;
};

// Null for formats that hold no masked colour (palettes, depth, compressed, unknown).
const FormatLayout* FindColourLayout(D3DFORMAT format);

// 32-bit A8R8G8B8 values; a format without alpha reads as opaque.
void ReadRowAsArgb(const FormatLayout& layout, const BYTE* source, DWORD* target, int pixels);
void WriteRowFromArgb(const FormatLayout& layout, const DWORD* source, BYTE* target, int pixels);

} // namespace port::d3d8
