// Cut and damaged copies of every picture fixture: no codec crashes or reads out of
// bounds (run under AddressSanitizer), and each output is empty, a GIF's header alone,
// or a complete picture.
#include "Strevan/Resources/gifcodec.h"
#include "Strevan/Resources/jpegcodec.h"
#include "Strevan/Resources/tgacodec.h"

#include "codectesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The codec is borrowed from the CodecFuzz members, so a fixture must not outlive the test that
// built it.
struct Fixture {
    std::string name;
    ICodec* codec;
    Bytes file;
};

// Accepts an empty output, or a 12-byte header followed by exactly width x height x bytes per
// pixel. A GIF may also stop after its header. Anything else, such as half a picture, fails with
// the change that caused it.
void ExpectWholeOutput(const Fixture& fixture, const Bytes& output, const std::string& change)
{
    if (output.empty())
        return;
    const DecodedImage image = ParseDecoded(output);
    // Widening the first factor makes the whole product 64-bit. A damaged header may claim 65536 x
    // 65536, which would wrap to 0 in 32 bits and look like an empty picture.
    const std::uint64_t pixels = std::uint64_t{image.width} * image.height * image.bytesPerPixel;
    const bool headerAlone = fixture.codec->extensions[0] == std::string("gif") && output.size() == 12;
    // The size test comes before the subtraction because the sizes are unsigned: 5 - 12 would
    // become a huge number.
    EXPECT_TRUE(headerAlone || (output.size() >= 12 && output.size() - 12 == pixels))
        << fixture.name << " " << change << ": " << output.size() << " bytes for " << image.width << " x "
        << image.height << " x " << image.bytesPerPixel;
}

// Every position in the first KiB (headers and tables), then every 23rd.
std::vector<std::size_t> Positions(std::size_t size)
{
    std::vector<std::size_t> positions;
    // The step depends on the current position: 1022, 1023, 1024, then 1047, 1070 and so on. This
    // keeps large files affordable while the headers are covered byte by byte.
    for (std::size_t at = 0; at < size; at += at < 1024 ? 1 : 23)
        positions.push_back(at);
    return positions;
}

class CodecFuzz : public testing::Test {
protected:
    GifCodec gif;
    JpegCodec jpeg;
    TgaCodec tga;

    // Builds one small valid file per decoding path, so that damage starts from input the codec
    // would accept. The fixed seeds make a failing position repeatable.
    std::vector<Fixture> Fixtures()
    {
        std::vector<Fixture> fixtures;
        TgaFixture tgaFixture;
        tgaFixture.width = 5;
        tgaFixture.height = 3;
        tgaFixture.id = {1, 2, 3};
        tgaFixture.pixels = NoiseBytes(5 * 3 * 4, 1);
        fixtures.push_back({"tga", &tga, MakeTga(tgaFixture)});

        GifFixture global = GifScreen(12, 9, NoiseBytes(3 * 8, 2));
        GifImageFixture image;
        // A 10-wide image at left 1 on a 12-wide screen leaves one uncovered column on each side.
        image.width = 10;
        image.height = 9;
        image.left = 1;
        // Three bits address the 8 colours of the global table, which is 3 x 8 bytes long.
        image.minimumCodeSize = 3;
        image.indices = NoiseBytes(90, 3, 8);
        global.image = image;
        global.comment = true;
        global.graphicControl = true;
        fixtures.push_back({"gif global", &gif, MakeGif(global)});
        GifFixture local = global;
        // Interlaced rows are stored in four passes; for 9 rows the order is 0, 8, 4, 2, 6, 1, 3,
        // 5, 7.
        local.image->interlaced = true;
        local.image->localTable = NoiseBytes(3 * 16, 4);
        local.image->clearEvery = 11;
        fixtures.push_back({"gif local interlaced", &gif, MakeGif(local)});
        GifFixture wide = GifScreen(50, 50, NoiseBytes(3 * 256, 5));
        // Reset to the defaults, so the offset and code size of the smaller image do not carry
        // over.
        image = GifImageFixture{};
        image.width = 50;
        image.height = 50;
        image.indices = NoiseBytes(50 * 50, 6); // reaches 12-bit codes
        wide.image = image;
        fixtures.push_back({"gif 12-bit", &gif, MakeGif(wide)});

        Bytes rgb;
        // A gradient: red climbs from 0 to 255 over the 256 pixels while green falls and blue
        // stays at 90.
        for (int i = 0; i < 16 * 16; ++i)
            rgb.insert(rgb.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 90});
        fixtures.push_back({"jpeg", &jpeg, MakeJpeg(16, 16, 3, rgb, 80)});
        return fixtures;
    }
};

// Lengths start at 0, the empty file, and stay below the full size, so each input here is really
// cut.
TEST_F(CodecFuzz, CutFiles)
{
    for (const Fixture& fixture : Fixtures())
        for (const std::size_t length : Positions(fixture.file.size()))
            ExpectWholeOutput(fixture, DecodeBytes(*fixture.codec, Bytes(fixture.file.begin(), fixture.file.begin() + length)),
                              "cut at " + std::to_string(length));
}

TEST_F(CodecFuzz, FlippedBytes)
{
    for (const Fixture& fixture : Fixtures())
        for (const std::size_t at : Positions(fixture.file.size())) {
            static constexpr std::uint8_t masks[] = {0x01, 0x10, 0x80, 0xFF};
            // The position picks the mask, so neighbouring bytes suffer a low bit, a middle bit,
            // the top bit and a full inversion in turn; position 7 gets 0xFF. The failure message
            // prints the mask in decimal, 0x80 as 128.
            const std::uint8_t mask = masks[at % 4];
            // A fresh copy each time, so one byte differs from the good file.
            Bytes damaged = fixture.file;
            damaged[at] ^= mask;
            ExpectWholeOutput(fixture, DecodeBytes(*fixture.codec, damaged),
                              "byte " + std::to_string(at) + " ^ " + std::to_string(mask));
        }
}

} // namespace
