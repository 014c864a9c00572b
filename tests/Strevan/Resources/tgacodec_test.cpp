/*
 * Builds small TGA files in memory, decodes them and compares the result with the expected pixels.
 * A TgaFixture goes through MakeTga to become file bytes, then through DecodeBytes and
 * ParseDecoded. Most tests share the four stored pixels, which all differ, so a swapped row or
 * column shows.
 */
#include "Strevan/Resources/tgacodec.h"

#include "codectesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Four distinct BGRA pixels A, B, C, D in stored order.
const Bytes storedPixels = {0x10, 0x11, 0x12, 0x13, 0x20, 0x21, 0x22, 0x23,
                            0x30, 0x31, 0x32, 0x33, 0x40, 0x41, 0x42, 0x43};

TgaFixture TwoByTwo(std::uint8_t descriptor)
{
    TgaFixture fixture;
    fixture.width = 2;
    fixture.height = 2;
    fixture.descriptor = descriptor;
    fixture.pixels = storedPixels;
    return fixture;
}

// The stored pixels named by letter, rows from the top.
Bytes InOrder(const std::string& letters)
{
    Bytes pixels;
    // A letter picks four bytes by its distance from A: C is 2, so bytes 8 to 11. Letters after D
    // would read past the sixteen stored bytes.
    for (const char letter : letters)
        pixels.insert(pixels.end(), storedPixels.begin() + (letter - 'A') * 4, storedPixels.begin() + (letter - 'A') * 4 + 4);
    return pixels;
}

TEST(TgaCodec, StorageOrdersComeOutTopRowFirst)
{
    struct Case {
        std::uint8_t descriptor;
        const char* expected; // rows from the top
    };
    // Descriptor bit 0x20 says the top row is stored first, bit 0x10 the right column. For 0x18
    // the stored rows AB and CD are mirrored to BA and DC, then swapped, which gives DCBA.
    const Case cases[] = {
        {0x08, "CDAB"}, // bottom-up
        {0x28, "ABCD"}, // top-down
        {0x18, "DCBA"}, // bottom-up, right to left
        {0x38, "BADC"}, // top-down, right to left
    };
    TgaCodec codec;
    for (const Case& c : cases) {
        const DecodedImage image = ParseDecoded(DecodeBytes(codec, MakeTga(TwoByTwo(c.descriptor))));
        EXPECT_EQ(image.width, 2u);
        EXPECT_EQ(image.height, 2u);
        EXPECT_EQ(image.bytesPerPixel, 4u);
        EXPECT_EQ(image.pixels, InOrder(c.expected)) << int(c.descriptor);
    }
}

TEST(TgaCodec, MatchesTheReferenceWhereItReadsTheOrder)
{
    TgaCodec codec;
    for (const std::uint8_t descriptor : {0x08, 0x28}) {
        TgaFixture fixture;
        fixture.width = 7; // rows padded in the scratch surface
        fixture.height = 5;
        fixture.descriptor = descriptor;
        fixture.pixels = NoiseBytes(7 * 5 * 4, descriptor);
        const Bytes file = MakeTga(fixture);
        const auto reference = DecodeWithReference(file);
        ASSERT_TRUE(reference);
        EXPECT_EQ(AsRgba(ParseDecoded(DecodeBytes(codec, file))), reference->rgba) << int(descriptor);
    }
}

TEST(TgaCodec, SkipsTheIdFieldAndColourMap)
{
    TgaCodec codec;
    TgaFixture fixture = TwoByTwo(0x28);
    // The header holds the id length in one byte, so 255 is the longest id there can be.
    fixture.id = Bytes(255, 0xEE);
    fixture.colourMapEntries = 3;
    EXPECT_EQ(ParseDecoded(DecodeBytes(codec, MakeTga(fixture))).pixels, InOrder("ABCD"));
}

TEST(TgaCodec, OtherKindsAndShortDataGiveNothing)
{
    TgaCodec codec;
    TgaFixture bits24 = TwoByTwo(0x08);
    bits24.pixelDepth = 24;
    bits24.pixels.resize(12);
    TgaFixture runLength = TwoByTwo(0x08);
    runLength.imageType = 10;
    TgaFixture shortData = TwoByTwo(0x08);
    shortData.pixels.pop_back();
    // Claims about 17 GB of pixels but carries 64 bytes.
    TgaFixture forged;
    forged.width = 65535;
    forged.height = 65535;
    forged.pixels = NoiseBytes(64, 1);
    for (const TgaFixture& fixture : {bits24, runLength, shortData, forged})
        EXPECT_TRUE(DecodeBytes(codec, MakeTga(fixture)).empty());
    EXPECT_TRUE(DecodeBytes(codec, Bytes(17, 0)).empty());
}

TEST(TgaCodec, ScratchSurfaceServesEverySize)
{
    TgaCodec codec;
    TgaFixture large;
    large.width = 33;
    large.height = 9;
    large.descriptor = 0x28;
    large.pixels = NoiseBytes(33 * 9 * 4, 5);
    EXPECT_EQ(ParseDecoded(DecodeBytes(codec, MakeTga(large))).pixels, large.pixels);
    // The small image follows a larger one through the same codec, so leftover pixels or an old
    // row width would show.
    EXPECT_EQ(ParseDecoded(DecodeBytes(codec, MakeTga(TwoByTwo(0x28)))).pixels, InOrder("ABCD"));
    TgaFixture empty;
    empty.width = 0;
    empty.height = 3;
    // An image without pixels still gives 12 bytes, unlike a refused file.
    EXPECT_EQ(DecodeBytes(codec, MakeTga(empty)).size(), 12u);
}

} // namespace
