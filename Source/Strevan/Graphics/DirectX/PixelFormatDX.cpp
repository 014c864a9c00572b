/*
 * Translates between Direct3D formats and the game's pixel formats through one table, searched
 * from the top in both directions. The canvas uses it to note the chosen display and depth formats
 * in its settings record.
 */
#include "Strevan/Graphics/DirectX/PixelFormatDX.h"

namespace {

// One pairing of an id with a Direct3D format. A format stands in one row only, while an id may
// repeat; the first row of an id decides the way back.
struct FormatRow {
    std::int32_t id;
    D3DFORMAT format;
    std::int32_t bytesPerPixel;
    std::uint32_t alphaMask, redMask, greenMask, blueMask;
};

// Looked up by format from the top, so D16 (listed before D16_LOCKABLE) is what id 15
// converts back to.
constexpr FormatRow formatRows[] = {
    {1, D3DFMT_R8G8B8, 3, 0, 0xFF0000, 0xFF00, 0xFF},
    {2, D3DFMT_A8R8G8B8, 4, 0xFF000000, 0xFF0000, 0xFF00, 0xFF},
    {3, D3DFMT_X8R8G8B8, 4, 0, 0xFF0000, 0xFF00, 0xFF},
    {4, D3DFMT_A2B10G10R10, 4, 0xC0000000, 0x3FF, 0xFFC00, 0x3FF00000},
    {5, D3DFMT_R5G6B5, 2, 0, 0xF800, 0x7E0, 0x1F},
    {6, D3DFMT_A1R5G5B5, 2, 0x8000, 0x7C00, 0x3E0, 0x1F},
    {7, D3DFMT_X1R5G5B5, 2, 0, 0x7C00, 0x3E0, 0x1F},
    {8, D3DFMT_A4R4G4B4, 2, 0xF000, 0xF00, 0xF0, 0xF},
    {9, D3DFMT_X4R4G4B4, 2, 0, 0xF00, 0xF0, 0xF},
    {10, D3DFMT_A8R3G3B2, 2, 0xFF00, 0xE0, 0x1C, 0x3},
    {11, D3DFMT_A8P8, 2, 0xFF00, 0, 0, 0xFF},
    {12, D3DFMT_R3G3B2, 1, 0, 0xE0, 0x1C, 0x3},
    {13, D3DFMT_A8, 1, 0xFF, 0, 0, 0},
    {14, D3DFMT_P8, 1, 0, 0, 0, 0xFF},
    {15, D3DFMT_D16, 2, 0, 0xF800, 0x7E0, 0x1F},
    {15, D3DFMT_D16_LOCKABLE, 2, 0, 0xF800, 0x7E0, 0x1F},
    {16, D3DFMT_D32, 4, 0xFF000000, 0xFF0000, 0xFF00, 0xFF},
    {17, D3DFMT_D24S8, 4, 0xFF000000, 0xFF0000, 0xFF00, 0xFF},
    {18, D3DFMT_D24X8, 4, 0xFF000000, 0xFF0000, 0xFF00, 0xFF},
    {19, D3DFMT_D24X4S4, 4, 0xF000000, 0xFF0000, 0xFF00, 0xFF},
    {20, D3DFMT_VERTEXDATA, 1, 0xFF, 0, 0, 0},
    {21, D3DFMT_INDEX16, 1, 0xFF, 0, 0, 0},
    {22, D3DFMT_INDEX32, 1, 0xFF, 0, 0, 0},
    {pixelFormatIdD15S1, D3DFMT_D15S1, 2, 0x8000, 0x7C00, 0x3E0, 0x1F},
};

} // namespace

PixelFormat PixelFormatFromD3D(D3DFORMAT format)
{
    for (const FormatRow& row : formatRows)
        if (row.format == format)
            return PixelFormat(row.id, row.bytesPerPixel, row.alphaMask, row.redMask, row.greenMask, row.blueMask);
    // The shifts are zeroed by hand, so the result does not depend on what a new PixelFormat holds
    // in them.
    PixelFormat unknown;
    unknown.alphaShift = unknown.redShift = unknown.greenShift = unknown.blueShift = 0;
    return unknown;
}

D3DFORMAT D3DFormatFromPixelFormat(const PixelFormat& format)
{
    for (const FormatRow& row : formatRows)
        if (row.id == format.formatId)
            return row.format;
    // Id 0, which PixelFormatFromD3D gives for an unlisted format, is in no row and ends here, so
    // unknown stays unknown on the way back.
    return D3DFMT_UNKNOWN;
}
