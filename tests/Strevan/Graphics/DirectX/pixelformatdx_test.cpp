/*
 * Checks the conversion between D3DFORMAT values and PixelFormat in both directions: first by id
 * alone, then by size, masks and shifts, and last for formats that have no id. WithId fills in
 * just the id, which is enough for the way back to Direct3D.
 */
#include "Strevan/Graphics/DirectX/PixelFormatDX.h"

#include <gtest/gtest.h>

namespace {

PixelFormat WithId(std::int32_t id)
{
    PixelFormat format;
    format.formatId = id;
    return format;
}

TEST(PixelFormatDX, EveryIdConvertsToItsFormatAndBack)
{
    for (std::int32_t id = 1; id <= pixelFormatIdD15S1; ++id) {
        const D3DFORMAT format = D3DFormatFromPixelFormat(WithId(id));
        EXPECT_NE(format, D3DFMT_UNKNOWN) << id;
        EXPECT_EQ(PixelFormatFromD3D(format).formatId, id) << id;
    }
    EXPECT_EQ(D3DFormatFromPixelFormat(WithId(15)), D3DFMT_D16);
    EXPECT_EQ(D3DFormatFromPixelFormat(WithId(pixelFormatIdD15S1)), D3DFMT_D15S1);
    // D3DFMT_D16 and D3DFMT_D16_LOCKABLE share id 15, and the way back from 15 gives D3DFMT_D16.
    EXPECT_EQ(PixelFormatFromD3D(D3DFMT_D16_LOCKABLE).formatId, 15);
    EXPECT_EQ(D3DFormatFromPixelFormat(WithId(0)), D3DFMT_UNKNOWN);
    EXPECT_EQ(D3DFormatFromPixelFormat(WithId(24)), D3DFMT_UNKNOWN);
}

TEST(PixelFormatDX, RowsGiveSizeMasksAndShifts)
{
    struct Case {
        D3DFORMAT format;
        PixelFormat expected;
    };
    const Case cases[] = {
        {D3DFMT_X8R8G8B8, PixelFormat(3, 4, 0, 0xFF0000, 0xFF00, 0xFF)},
        {D3DFMT_A2B10G10R10, PixelFormat(4, 4, 0xC0000000, 0x3FF, 0xFFC00, 0x3FF00000)},
        {D3DFMT_A8P8, PixelFormat(11, 2, 0xFF00, 0, 0, 0xFF)},
        {D3DFMT_D24X4S4, PixelFormat(19, 4, 0xF000000, 0xFF0000, 0xFF00, 0xFF)},
        {D3DFMT_D15S1, PixelFormat(pixelFormatIdD15S1, 2, 0x8000, 0x7C00, 0x3E0, 0x1F)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PixelFormatFromD3D(c.format), c.expected) << c.format;
    const PixelFormat a2b10g10r10 = PixelFormatFromD3D(D3DFMT_A2B10G10R10);
    // A shift is the position of the mask's lowest set bit: 0xC0000000 starts at bit 30 and
    // 0x3FF00000 at bit 20. An empty mask gives 32, as for the red of D3DFMT_A8.
    EXPECT_EQ(a2b10g10r10.alphaShift, 30);
    EXPECT_EQ(a2b10g10r10.redShift, 0);
    EXPECT_EQ(a2b10g10r10.blueShift, 20);
    EXPECT_EQ(PixelFormatFromD3D(D3DFMT_A8).redShift, 32);
}

TEST(PixelFormatDX, AnUnlistedFormatIsAllZero)
{
    PixelFormat zero;
    // An unlisted format has shifts of 0, unlike an empty mask in a listed one.
    zero.alphaShift = zero.redShift = zero.greenShift = zero.blueShift = 0;
    EXPECT_EQ(PixelFormatFromD3D(D3DFMT_DXT1), zero);
    EXPECT_EQ(PixelFormatFromD3D(D3DFMT_UNKNOWN), zero);
}

} // namespace
