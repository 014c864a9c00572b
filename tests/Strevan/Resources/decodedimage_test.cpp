// The decoders' output in a memory stream: the whole picture's room is taken at the header,
// so the rows that follow never move the buffer.
#include "Strevan/Resources/gifcodec.h"
#include "Strevan/Resources/jpegcodec.h"
#include "Strevan/Resources/tgacodec.h"

#include "codectesting.h"

#include <gtest/gtest.h>

namespace {

TEST(WriteDecodedImageHeader, ADecoderTakesItsOutputsRoomOnce)
{
    constexpr int width = 5, height = 3;
    TgaFixture tga;
    tga.width = width;
    tga.height = height;
    tga.pixels = NoiseBytes(width * height * 4, 1);
    // The table holds 4 colours of 3 bytes, which is why the minimum code size below is 2 and the
    // indices are kept under 4.
    GifFixture gif = GifScreen(width, height, NoiseBytes(4 * 3, 2));
    GifImageFixture image;
    image.width = width;
    image.height = height;
    image.indices = NoiseBytes(width * height, 3, 4);
    image.minimumCodeSize = 2;
    gif.image = image;

    TgaCodec tgaCodec;
    GifCodec gifCodec;
    JpegCodec jpegCodec;
    struct Case {
        const char* what;
        // Refers to the codecs declared above, which therefore have to outlive the table.
        ICodec& codec;
        Bytes file;
        int bytesPerPixel;
    };
    const Case cases[] = {{"TGA", tgaCodec, MakeTga(tga), 4},
                          {"GIF", gifCodec, MakeGif(gif), 4},
                          {"JPEG", jpegCodec, MakeJpeg(width, height, 3, NoiseBytes(width * height * 3, 4), 90), 3}};
    for (const Case& c : cases) {
        // The case is const, while the stream is given a writable pointer, so it reads from a
        // copy.
        Bytes input = c.file;
        MemoryStream in(input.data(), static_cast<std::int32_t>(input.size()), streamReadable);
        // Starts with no capacity, unlike the 16384 that DecodeBytes allows, so any room found
        // afterwards was taken by the decoder.
        MemoryStream out(FilePath("decoded"), 0, 0, streamReadable | streamWritable);
        c.codec.Decode(&in, &out);
        // Header plus pixels: 12 + 5 x 3 x 4 = 72 bytes for TGA and GIF, and 12 + 5 x 3 x 3 = 57
        // for JPEG.
        const std::int32_t size = 12 + width * height * c.bytesPerPixel;
        EXPECT_EQ(out.GetSize(), size) << c.what;
        EXPECT_EQ(out.buffer.capacity, size) << c.what << ": the buffer grew in steps";
    }
}

} // namespace
