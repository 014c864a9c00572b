#pragma once
// Pixel formats to and from Direct3D formats. Ids 1-22 are the game's format table; the
// depth-stencil format D15S1 has id 23 of its own so that it converts back.
#include "Port/d3d8/d3d8types.h"
#include "Strevan/Resources/pixelformat.h"

constexpr std::int32_t pixelFormatIdD15S1 = 23;

// An unlisted format gives id 0 with every field zero (shifts included).
PixelFormat PixelFormatFromD3D(D3DFORMAT format);
// By id; an unlisted id gives D3DFMT_UNKNOWN.
D3DFORMAT D3DFormatFromPixelFormat(const PixelFormat& format);
