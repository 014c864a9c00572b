/*
 * Decodes GIF files that the tests assemble in memory with MakeGif and checks the pixels. Where
 * stb_image accepts the same picture, its output is the expected result; for the rest the expected
 * bytes are worked out by hand. Each file goes through DecodeBytes to the codec and through
 * ParseDecoded, which gives a width, a height and four bytes per pixel, blue first. Pixels that no
 * image data reaches stay entirely 0, alpha included, which tells them apart from a decoded black
 * with alpha 255.
 */
#include "Strevan/Resources/gifcodec.h"

#include "codectesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

Bytes Palette(int entries, std::uint32_t seed) { return NoiseBytes(static_cast<std::size_t>(entries) * 3, seed); }

// Leaves the code size, the position and the flags at the fixture's defaults. Callers with small
// palettes then set a code size to fit: 2 for 4 colours, 3 for 8, 4 for 16.
GifImageFixture Image(int width, int height, int colours, std::uint32_t seed)
{
    GifImageFixture image;
    image.width = width;
    image.height = height;
    image.indices = NoiseBytes(static_cast<std::size_t>(width) * height, seed, colours);
    return image;
}

// Pictures stb_image reads the same way: first image, no transparency, and pixels the
// image leaves uncovered are 0 in both.
std::vector<std::pair<std::string, GifFixture>> ReferenceCases()
{
    // The order is relied on: FixturesReachTheCasesTheyAreFor takes positions 4 and 5, so a new
    // case belongs at the end.
    std::vector<std::pair<std::string, GifFixture>> cases;
    {
        GifFixture global = GifScreen(9, 7, Palette(4, 1));
        global.image = Image(9, 7, 4, 2);
        global.image->minimumCodeSize = 2;
        cases.emplace_back("global table", global);
    }
    {
        // The global table has only 2 colours and the image uses 16, so picking the wrong table
        // changes the picture.
        GifFixture local = GifScreen(8, 6, Palette(2, 3));
        local.image = Image(8, 6, 16, 4);
        local.image->localTable = Palette(16, 5);
        local.image->minimumCodeSize = 4;
        local.graphicControl = true;
        local.comment = true;
        cases.emplace_back("local table after extensions", local);
    }
    {
        // Over 21 rows the four interlace passes hold 3, 3, 5 and 10 rows, so each pass has work
        // to do and the height is no multiple of 8.
        GifFixture interlaced = GifScreen(5, 21, Palette(8, 6));
        interlaced.image = Image(5, 21, 8, 7);
        interlaced.image->interlaced = true;
        interlaced.image->minimumCodeSize = 3;
        cases.emplace_back("interlaced", interlaced);
    }
    {
        GifFixture runs = GifScreen(40, 30, Palette(4, 8)); // long runs: codes not yet in the table
        runs.image = Image(40, 30, 4, 9);
        // The index changes only every 97 pixels. Within a run the encoder can send a code the
        // moment it defines it, before the decoder has it, and the decoder has to build it from
        // the previous string.
        for (std::size_t i = 0; i < runs.image->indices.size(); ++i)
            runs.image->indices[i] = static_cast<std::uint8_t>(i / 97 % 4);
        runs.image->minimumCodeSize = 2;
        cases.emplace_back("KwKwK", runs);
    }
    {
        GifFixture noise = GifScreen(96, 96, Palette(256, 10)); // the table fills: 12-bit codes, then a clear
        noise.image = Image(96, 96, 256, 11);
        cases.emplace_back("12-bit codes", noise);
    }
    {
        GifFixture cleared = GifScreen(30, 20, Palette(4, 12));
        cleared.image = Image(30, 20, 4, 13);
        cleared.image->minimumCodeSize = 2;
        cleared.image->clearEvery = 37;
        cases.emplace_back("clear codes mid-stream", cleared);
    }
    {
        // The 4 x 3 image covers columns 5 to 8 and rows 4 to 6, which leaves an uncovered border
        // on all sides.
        GifFixture offset = GifScreen(10, 8, Palette(4, 14));
        offset.image = Image(4, 3, 4, 15);
        offset.image->left = 5;
        offset.image->top = 4;
        offset.image->minimumCodeSize = 2;
        cases.emplace_back("offset image", offset);
    }
    return cases;
}

TEST(GifCodec, MatchesTheReference)
{
    // One codec decodes every file, so state left over from one picture would spoil the next.
    GifCodec codec;
    for (const auto& [name, fixture] : ReferenceCases()) {
        const Bytes file = MakeGif(fixture);
        const auto reference = DecodeWithReference(file);
        ASSERT_TRUE(reference) << name;
        const DecodedImage image = ParseDecoded(DecodeBytes(codec, file));
        EXPECT_EQ(image.width, static_cast<std::uint32_t>(fixture.screenWidth)) << name;
        EXPECT_EQ(image.height, static_cast<std::uint32_t>(fixture.screenHeight)) << name;
        EXPECT_EQ(image.bytesPerPixel, 4u) << name;
        EXPECT_EQ(AsRgba(image), reference->rgba) << name;
    }
}

// Guards the fixtures themselves: if the noise no longer filled the table or the clears
// disappeared, the comparison with the reference would still pass but test less.
TEST(GifCodec, FixturesReachTheCasesTheyAreFor)
{
    const auto cases = ReferenceCases();
    const GifImageFixture& noise = *cases[4].second.image;
    const LzwStatistics filled = LzwStatisticsOf(noise.indices, noise.minimumCodeSize, noise.clearEvery);
    EXPECT_EQ(filled.widestCode, 12);
    EXPECT_GE(filled.laterClears, 1);
    const GifImageFixture& cleared = *cases[5].second.image;
    EXPECT_GE(LzwStatisticsOf(cleared.indices, cleared.minimumCodeSize, cleared.clearEvery).laterClears, 3);
}

TEST(GifCodec, WithoutColourTablesIndicesAreGreys)
{
    GifFixture grey = GifScreen(16, 4);
    grey.image = Image(16, 4, 256, 16);
    ASSERT_FALSE(DecodeWithReference(MakeGif(grey))); // the reference refuses such a file
    GifCodec codec;
    const DecodedImage image = ParseDecoded(DecodeBytes(codec, MakeGif(grey)));
    Bytes expected;
    // With no table an index is its own brightness: 200 becomes 200, 200, 200 with alpha 255.
    for (const std::uint8_t index : grey.image->indices)
        expected.insert(expected.end(), {index, index, index, 255});
    EXPECT_EQ(image.pixels, expected);
}

TEST(GifCodec, IndicesBeyondTheColourTableAreOpaqueBlack)
{
    // A two-colour table, pixels using indices 0 to 3.
    GifFixture fixture = GifScreen(4, 1, {10, 20, 30, 40, 50, 60});
    GifImageFixture image;
    image.width = 4;
    image.height = 1;
    image.minimumCodeSize = 2;
    image.indices = {0, 1, 2, 3};
    fixture.image = image;
    GifCodec codec;
    const DecodedImage decoded = ParseDecoded(DecodeBytes(codec, MakeGif(fixture)));
    // Colour 0 is 10, 20, 30 in the file and comes out as 30, 20, 10. Indices 2 and 3 have no
    // entry and become black, yet opaque, unlike uncovered pixels.
    const Bytes expected = {30, 20, 10, 255, 60, 50, 40, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    EXPECT_EQ(decoded.pixels, expected);
}

TEST(GifCodec, ImagesAreClippedToTheScreen)
{
    // 2 x 2 colours {1, 2 / 3, 4} at (1, 1) on a 2 x 3 screen, interlaced and taller
    // than the screen: only the image's top-left pixel and the row below it show.
    GifFixture fixture = GifScreen(2, 3, {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7});
    GifImageFixture image;
    image.left = 1;
    image.top = 1;
    image.width = 2;
    image.height = 9;
    // The nine rows are stored in the order 0, 8, 4, 2, 6, 1, 3, 5, 7. The visible row 1 is only
    // the sixth, so decoding has to go on past rows that fall off the screen.
    image.interlaced = true;
    image.minimumCodeSize = 3;
    for (int row = 0; row < 9; ++row)
        image.indices.insert(image.indices.end(), {static_cast<std::uint8_t>(row % 7 + 1), 7});
    fixture.image = image;
    GifCodec codec;
    const DecodedImage decoded = ParseDecoded(DecodeBytes(codec, MakeGif(fixture)));
    // The image's second column, index 7, lies at x = 2, outside the width of 2. Without clipping,
    // a 7 would spill into the start of the next row.
    const Bytes expected = {0, 0, 0, 0, 0, 0, 0, 0,
                            0, 0, 0, 0, 1, 1, 1, 255,
                            0, 0, 0, 0, 2, 2, 2, 255};
    EXPECT_EQ(decoded.pixels, expected);
}

TEST(GifCodec, HeaderAloneWithoutAnImage)
{
    GifCodec codec;
    // A width of 300 does not fit in one byte, so the high byte of the field has to be read too.
    GifFixture noImage = GifScreen(300, 2, Palette(2, 1));
    noImage.comment = true;
    const DecodedImage image = ParseDecoded(DecodeBytes(codec, MakeGif(noImage)));
    EXPECT_EQ(image.width, 300u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ(image.bytesPerPixel, 4u);
    EXPECT_TRUE(image.pixels.empty());
}

TEST(GifCodec, OversizedScreensAndShortFilesGiveNothing)
{
    GifCodec codec;
    // A side over 16384, or more pixels than 4096 x 4096 (a 26-byte file could ask for 1 GiB).
    for (const auto& [width, height] : {std::pair{16385, 1}, {1, 16385}, {4097, 4096}, {16384, 16384}}) {
        // The image itself is a single pixel, so only the screen size can cause the refusal. 4097
        // x 4096 is over the pixel limit by just one row of 4096, with both sides well within
        // 16384.
        GifFixture oversized = GifScreen(width, height, Palette(2, 1));
        oversized.image = Image(1, 1, 2, 1);
        oversized.image->minimumCodeSize = 2;
        EXPECT_TRUE(DecodeBytes(codec, MakeGif(oversized)).empty());
    }
    // The signature and screen descriptor take 6 + 7 = 13 bytes, and this file has 12.
    EXPECT_TRUE(DecodeBytes(codec, Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0}).empty());
}

TEST(GifCodec, PartialDataLeavesTheRestZero)
{
    GifFixture fixture = GifScreen(32, 32, Palette(4, 2));
    fixture.image = Image(32, 32, 4, 3);
    fixture.image->minimumCodeSize = 2;
    Bytes file = MakeGif(fixture);
    // The header and the palette take only 13 + 12 = 25 bytes, so half the file ends inside the
    // compressed pixels.
    file.resize(file.size() / 2);
    GifCodec codec;
    const DecodedImage image = ParseDecoded(DecodeBytes(codec, file));
    ASSERT_EQ(image.pixels.size(), 32u * 32 * 4);
    EXPECT_EQ(image.pixels[3], 255); // decoded
    // The last byte is an alpha value, so 0 means the pixel was not written at all, where a
    // decoded black would give 255.
    EXPECT_EQ(image.pixels.back(), 0); // not reached
}

} // namespace
