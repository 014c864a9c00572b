/*
 * Converts rows of pixels between the colour formats that bit masks can describe and 32-bit
 * A8R8G8B8. FindColourLayout picks a format's entry from a constant table, and the two row
 * functions then work from that layout alone: one widens the masked channels to 8 bits, the other
 * narrows them again. Nothing is kept between calls, and the returned layouts last as long as the
 * program.
 */
#include "Port/d3d8/formats.h"

#include <bit>
#include <cstring>

namespace port::d3d8 {
namespace {

constexpr FormatLayout kColourLayouts[] = {
    {D3DFMT_R8G8B8, 3, 0, 0xFF0000, 0xFF00, 0xFF},
    {D3DFMT_A8R8G8B8, 4, 0xFF000000, 0xFF0000, 0xFF00, 0xFF},
    {D3DFMT_X8R8G8B8, 4, 0, 0xFF0000, 0xFF00, 0xFF},
    {D3DFMT_A2B10G10R10, 4, 0xC0000000, 0x3FF, 0xFFC00, 0x3FF00000},
    {D3DFMT_R5G6B5, 2, 0, 0xF800, 0x7E0, 0x1F},
    {D3DFMT_A1R5G5B5, 2, 0x8000, 0x7C00, 0x3E0, 0x1F},
    {D3DFMT_X1R5G5B5, 2, 0, 0x7C00, 0x3E0, 0x1F},
    {D3DFMT_A4R4G4B4, 2, 0xF000, 0xF00, 0xF0, 0xF},
    {D3DFMT_X4R4G4B4, 2, 0, 0xF00, 0xF0, 0xF},
    {D3DFMT_A8R3G3B2, 2, 0xFF00, 0xE0, 0x1C, 0x3},
    {D3DFMT_R3G3B2, 1, 0, 0xE0, 0x1C, 0x3},
    {D3DFMT_A8, 1, 0xFF, 0, 0, 0},
};

DWORD LoadPixel(const BYTE* source, int bytes)
{
    // Starts at zero so that the bytes above a pixel of one to three bytes are clear.
    DWORD value = 0;
    std::memcpy(&value, source, static_cast<std::size_t>(bytes)); // little-endian
    return value;
}

// The masked field scaled to 0..255; an empty mask reads as `empty`.
DWORD ExpandChannel(DWORD pixel, DWORD mask, DWORD empty)
{
    if (mask == 0)
        return empty;
    const DWORD maximum = mask >> std::countr_zero(mask);
    const DWORD value = (pixel & mask) >> std::countr_zero(mask);
    // Adding half the maximum rounds to nearest: 16 in the red field of R5G6B5 has maximum 31 and
    // gives (16 * 255 + 15) / 31 = 132.
    return (value * 255 + maximum / 2) / maximum;
}

DWORD PackChannel(DWORD value8, DWORD mask)
{
    if (mask == 0)
        return 0;
    const DWORD maximum = mask >> std::countr_zero(mask);
    // Undoes ExpandChannel: 132 under a five-bit mask gives (132 * 31 + 127) / 255 = 16 again,
    // then moves up to the mask's lowest bit.
    return ((value8 * maximum + 127) / 255) << std::countr_zero(mask);
}

} // namespace

const FormatLayout* FindColourLayout(D3DFORMAT format)
{
    for (const FormatLayout& layout : kColourLayouts)
        if (layout.format == format)
            return &layout;
    return nullptr;
}

void ReadRowAsArgb(const FormatLayout& layout, const BYTE* source, DWORD* target, int pixels)
{
    if (layout.format == D3DFMT_A8R8G8B8) {
        std::memcpy(target, source, static_cast<std::size_t>(pixels) * 4);
        return;
    }
    for (int i = 0; i < pixels; ++i, source += layout.bytesPerPixel) {
        const DWORD pixel = LoadPixel(source, layout.bytesPerPixel);
        target[i] = ExpandChannel(pixel, layout.alphaMask, 255) << 24 | ExpandChannel(pixel, layout.redMask, 0) << 16 |
                    ExpandChannel(pixel, layout.greenMask, 0) << 8 | ExpandChannel(pixel, layout.blueMask, 0);
    }
}

void WriteRowFromArgb(const FormatLayout& layout, const DWORD* source, BYTE* target, int pixels)
{
    if (layout.format == D3DFMT_A8R8G8B8) {
        std::memcpy(target, source, static_cast<std::size_t>(pixels) * 4);
        return;
    }
    for (int i = 0; i < pixels; ++i, target += layout.bytesPerPixel) {
        const DWORD argb = source[i];
        const DWORD pixel = PackChannel(argb >> 24, layout.alphaMask) | PackChannel(argb >> 16 & 0xFF, layout.redMask) |
                            PackChannel(argb >> 8 & 0xFF, layout.greenMask) | PackChannel(argb & 0xFF, layout.blueMask);
        // Copies just the pixel's own bytes, so the last pixel of a row does not write past its
        // end.
        std::memcpy(target, &pixel, static_cast<std::size_t>(layout.bytesPerPixel));
    }
}

} // namespace port::d3d8
