// Decoded pictures turned into surfaces: only what the codec wrote is read.
#include "Strevan/Resources/decodedimage.h"
#include "Strevan/Resources/decodedsurface.h"
#include "Strevan/Resources/surface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the header and the pixels independently, so a test can promise more or fewer bytes than
// it supplies. The caller owns the surface; null means the output was refused.
std::unique_ptr<Surface> SurfaceOf(std::uint32_t width, std::uint32_t height, std::uint32_t bytesPerPixel,
                                   const Bytes& pixels)
{
    MemoryStream decoded = MakeDecodeTarget("picture.tga");
    WriteDecodedImageHeader(&decoded, width, height, bytesPerPixel);
    decoded.Write(pixels.data(), static_cast<std::int32_t>(pixels.size()));
    return std::unique_ptr<Surface>(SurfaceFromDecodedImage(decoded, "picture"));
}

std::vector<std::uint32_t> ArgbPixels(const Surface& surface)
{
    std::vector<std::uint32_t> argb;
    for (std::int32_t row = 0; row < surface.height; ++row)
        for (std::int32_t column = 0; column < surface.width; ++column) {
            std::uint32_t value;
            // Rows are stepped by pitch, which may exceed width x 4. Copying the four bytes avoids
            // an unaligned read and gives the value in the machine's byte order, with blue lowest
            // and alpha highest on a little-endian one.
            std::memcpy(&value, surface.pixels.data + row * surface.pitch + column * 4, 4);
            argb.push_back(value);
        }
    return argb;
}

TEST(SurfaceFromDecodedImage, ReadsFourAndThreeBytePixels)
{
    const auto four = SurfaceOf(2, 2, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four->GetName(), std::string("picture"));
    EXPECT_EQ(four->GetPixelFormat(), PixelFormat::A8R8G8B8());
    // Four-byte pixels are already blue, green, red, alpha, so the bytes 1, 2, 3, 4 read back as
    // 0x04030201.
    EXPECT_EQ(ArgbPixels(*four), (std::vector<std::uint32_t>{0x04030201, 0x08070605, 0x0C0B0A09, 0x100F0E0D}));

    const auto three = SurfaceOf(3, 1, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    ASSERT_NE(three, nullptr);
    // Three-byte pixels come as red, green, blue: 1, 2, 3 becomes 0xFF010203, reordered and with
    // full alpha added.
    EXPECT_EQ(ArgbPixels(*three), (std::vector<std::uint32_t>{0xFF010203, 0xFF040506, 0xFF070809}));
}

TEST(SurfaceFromDecodedImage, PixelsTheOutputLacksAreZero)
{
    // The header promises 16 bytes of pixels and none follow. A surface is still made, with its
    // pixels zero.
    const auto headerOnly = SurfaceOf(2, 2, 4, {});
    ASSERT_NE(headerOnly, nullptr);
    EXPECT_EQ(ArgbPixels(*headerOnly), (std::vector<std::uint32_t>{0, 0, 0, 0}));

    // A pixel and a half: the half pixel is missing too.
    const auto cut = SurfaceOf(2, 2, 3, {1, 2, 3, 4, 5});
    ASSERT_NE(cut, nullptr);
    // Five bytes hold one whole pixel and two thirds of the next. Pixels that are not complete
    // stay zero in alpha too, rather than turning opaque black.
    EXPECT_EQ(ArgbPixels(*cut), (std::vector<std::uint32_t>{0xFF010203, 0, 0, 0}));

    // Bytes past the picture are not read.
    const auto longer = SurfaceOf(1, 1, 4, {1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_NE(longer, nullptr);
    EXPECT_EQ(ArgbPixels(*longer), (std::vector<std::uint32_t>{0x04030201}));
}

TEST(SurfaceFromDecodedImage, RefusesOtherPixelSizesAndShortHeaders)
{
    // Just 3 and 4 bytes per pixel are accepted. 0x80000003 ends in 3 and is negative as a signed
    // number, so the whole unsigned value has to be compared. Eight bytes of data are supplied
    // each time, so a shortage of pixels is not the reason for refusing the small sizes.
    for (const std::uint32_t bytesPerPixel : {0u, 1u, 2u, 5u, 0x80000003u})
        EXPECT_EQ(SurfaceOf(1, 1, bytesPerPixel, Bytes(8, 7)), nullptr) << bytesPerPixel;

    MemoryStream empty = MakeDecodeTarget("empty.tga");
    EXPECT_EQ(SurfaceFromDecodedImage(empty, "empty"), nullptr);
    MemoryStream shortHeader = MakeDecodeTarget("short.tga");
    // Eight bytes cover the width and height but end before the pixel size, 4 short of the 12-byte
    // header.
    const Bytes eightBytes(8, 1);
    shortHeader.Write(eightBytes.data(), 8);
    EXPECT_EQ(SurfaceFromDecodedImage(shortHeader, "short"), nullptr);
}

} // namespace
