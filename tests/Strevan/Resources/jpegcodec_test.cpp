/*
 * Encodes small pictures with MakeJpeg, decodes them through JpegCodec and compares the pixels
 * with the source and with a reference decoder. A decoded picture is a 12-byte header followed by
 * three bytes per pixel, which is where the expected sizes come from. Refused input gives an empty
 * result, whereas a file cut short still gives a full-size picture.
 */
#include "Strevan/Resources/jpegcodec.h"

#include "codectesting.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A smooth colour picture: JPEG keeps it close.
Bytes Gradient(int width, int height)
{
    Bytes pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(x * 255 / width), static_cast<std::uint8_t>(y * 255 / height),
                                         static_cast<std::uint8_t>(128 + (x - y) / 2)});
    return pixels;
}

int LargestDifference(const Bytes& a, const Bytes& b)
{
    int largest = 0;
    // Stops at the end of the shorter buffer, so a difference in length does not show here; the
    // tests assert the output size first.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

TEST(JpegCodec, ColourPicturesMatchTheReference)
{
    JpegCodec codec;
    const Bytes source = Gradient(37, 21);
    const Bytes file = MakeJpeg(37, 21, 3, source);
    const auto reference = DecodeWithReference(file);
    ASSERT_TRUE(reference);
    for (int run = 0; run < 2; ++run) { // the codec's libjpeg state serves again
        const Bytes output = DecodeBytes(codec, file);
        const DecodedImage image = ParseDecoded(output);
        EXPECT_EQ(image.width, 37u);
        EXPECT_EQ(image.height, 21u);
        EXPECT_EQ(image.bytesPerPixel, 3u);
        ASSERT_EQ(output.size(), 12u + 37 * 21 * 3);
        // Two decoders may round differently, hence 3; the source allows 12 because JPEG itself
        // loses detail.
        EXPECT_LE(LargestDifference(AsRgba(image), reference->rgba), 3);
        EXPECT_LE(LargestDifference(image.pixels, source), 12);
    }
}

TEST(JpegCodec, GreyscaleGivesNothing)
{
    JpegCodec codec;
    EXPECT_TRUE(DecodeBytes(codec, MakeJpeg(16, 16, 1, NoiseBytes(256, 1))).empty());
}

TEST(JpegCodec, CutFileDecodesToFullSize)
{
    JpegCodec codec;
    const Bytes source = Gradient(24, 160);
    Bytes file = MakeJpeg(24, 160, 3, source);
    file.resize(file.size() / 2);
    const Bytes output = DecodeBytes(codec, file);
    ASSERT_EQ(output.size(), 12u + 24 * 160 * 3);
    const DecodedImage image = ParseDecoded(output);
    // The top 16 of 160 rows, 1152 bytes. Rows past the cut have lost their data, so they are not
    // compared.
    const std::size_t topRows = 24 * 16 * 3; // well inside the first half
    EXPECT_LE(LargestDifference(Bytes(image.pixels.begin(), image.pixels.begin() + topRows),
                                Bytes(source.begin(), source.begin() + topRows)),
              12);
}

TEST(JpegCodec, DamagedAndOversizedFilesGiveNothing)
{
    JpegCodec codec;
    EXPECT_TRUE(DecodeBytes(codec, Bytes{}).empty());
    EXPECT_TRUE(DecodeBytes(codec, NoiseBytes(500, 2)).empty());
    Bytes file = MakeJpeg(16, 16, 3, Gradient(16, 16));
    // A start marker followed directly by an end marker: a well-formed opening with no frame in
    // it.
    EXPECT_TRUE(DecodeBytes(codec, Bytes{0xFF, 0xD8, 0xFF, 0xD9}).empty());

    // The frame header's height and width (after marker, length and precision).
    std::size_t frame = 2;
    // Starts behind the two-byte start marker. The search has no bound of its own and relies on
    // MakeJpeg having written a 0xFFC0 frame.
    while (!(file[frame] == 0xFF && file[frame + 1] == 0xC0))
        ++frame;
    // A side over 16384, or more pixels than 4096 x 4096: nothing is reserved for them.
    for (const auto& [height, width] : {std::pair{16385, 16}, {16, 16385}, {4097, 4096}, {16384, 16384}}) {
        Bytes oversized = file;
        // Sides are stored high byte first: 16385 is 0x4001, so its bytes are 0x40 and 0x01.
        oversized[frame + 5] = static_cast<std::uint8_t>(height >> 8);
        oversized[frame + 6] = static_cast<std::uint8_t>(height & 0xFF);
        oversized[frame + 7] = static_cast<std::uint8_t>(width >> 8);
        oversized[frame + 8] = static_cast<std::uint8_t>(width & 0xFF);
        EXPECT_TRUE(DecodeBytes(codec, oversized).empty()) << width << " x " << height;
    }
}

} // namespace
