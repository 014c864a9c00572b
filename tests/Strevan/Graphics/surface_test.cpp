/*
 * Covers the memory layout of a surface, its locking and its change stamps, along with the shifts
 * a pixel format derives from its masks. Size and format together fix the pitch, and the pitch
 * times the height fixes the byte count. Resizing, changing the format and locking all act on the
 * same pixel buffer.
 */
#include "Strevan/Resources/surface.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Surface, PitchIsTheWidthRoundedUpToFourPixels)
{
    struct Case {
        int width;
        PixelFormat format;
        int pitch;
    };
    // A format of three bytes per pixel whose alpha mask is 0.
    const PixelFormat rgb(1, 3, 0, 0xFF0000, 0xFF00, 0xFF);
    // The width is rounded up before it is multiplied by the bytes per pixel: 5 becomes 8 and
    // gives 32 bytes, while 1 becomes 4 and gives 12 with three bytes each.
    const Case cases[] = {
        {3, PixelFormat::A8R8G8B8(), 16}, {4, PixelFormat::A8R8G8B8(), 16}, {5, PixelFormat::A8R8G8B8(), 32},
        {1, rgb, 12},                     {0, PixelFormat::A8R8G8B8(), 0},
    };
    for (const Case& c : cases) {
        Surface surface(c.width, 2, c.format, "s");
        EXPECT_EQ(surface.GetPitch(), c.pitch) << c.width;
        EXPECT_EQ(surface.pixels.count, c.pitch * 2) << c.width;
    }
}

TEST(Surface, ResizingKeepsTheFormatAndTheBytesThatFit)
{
    Surface surface(4, 2, PixelFormat::A8R8G8B8(), "picture");
    EXPECT_STREQ(surface.GetName(), "picture");
    EXPECT_STREQ(surface.GetPath(), "");
    std::uint8_t* pixels = surface.Lock();
    EXPECT_TRUE(surface.IsLocked());
    // Fills the whole surface: a pitch of 16 times 2 rows is 32 bytes.
    std::memset(pixels, 0xAB, 32);
    surface.Unlock();
    EXPECT_FALSE(surface.IsLocked());

    surface.SetSize(8, 3);
    EXPECT_EQ(surface.GetWidth(), 8);
    EXPECT_EQ(surface.GetHeight(), 3);
    EXPECT_EQ(surface.GetPitch(), 32);
    EXPECT_EQ(surface.GetPixelFormat(), PixelFormat::A8R8G8B8());
    // Bytes keep their offset, not their place in the picture. With the pitch now 32, the old
    // second row continues the first one, and byte 31 ends row 0.
    EXPECT_EQ(surface.Lock()[31], 0xAB);

    const PixelFormat rgb(1, 3, 0, 0xFF0000, 0xFF00, 0xFF);
    surface.SetPixelFormat(rgb);
    EXPECT_EQ(surface.GetWidth(), 8);
    EXPECT_EQ(surface.GetPitch(), 24);
    EXPECT_EQ(surface.GetPixelFormat(), rgb);
}

TEST(PixelFormat, ShiftsFollowTheMasks)
{
    const PixelFormat argb = PixelFormat::A8R8G8B8();
    EXPECT_EQ(argb.formatId, 2);
    EXPECT_EQ(argb.bytesPerPixel, 4);
    EXPECT_EQ(argb.alphaShift, 24);
    EXPECT_EQ(argb.redShift, 16);
    EXPECT_EQ(argb.greenShift, 8);
    EXPECT_EQ(argb.blueShift, 0);
    const PixelFormat none;
    // A mask of 0 has no lowest set bit, so its shift is 32; code that shifts a 32-bit value by it
    // must handle this case first.
    EXPECT_EQ(none.alphaShift, 32);
    EXPECT_EQ(none.blueShift, 32);
    EXPECT_EQ(PixelFormat(1, 3, 0, 0xFF0000, 0xFF00, 0xFF).alphaShift, 32);
}

TEST(Surface, LockAndCreateTakeANewChangeStamp)
{
    Surface first(4, 2, PixelFormat::A8R8G8B8(), "first");
    Surface second(4, 2, PixelFormat::A8R8G8B8(), "second");
    EXPECT_NE(first.changeStamp, second.changeStamp) << "stamps are process-wide";

    const std::uint64_t made = first.changeStamp;
    EXPECT_EQ(first.GetPitch(), 16);
    first.Unlock();
    EXPECT_EQ(first.changeStamp, made) << "reading the layout or unlocking changes nothing";
    // Locking alone counts as a change, even if no pixel is written.
    first.Lock();
    const std::uint64_t locked = first.changeStamp;
    EXPECT_NE(locked, made);
    first.Unlock();
    // A new size takes a fresh stamp too, without any lock.
    first.SetSize(8, 2);
    EXPECT_NE(first.changeStamp, locked);
}

} // namespace
