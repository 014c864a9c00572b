#pragma once
// Running a codec over bytes in memory and reading the decoded-image layout back.
#include "Strevan/Common/memorystream.h"
#include "Strevan/Resources/icodec.h"

#include "support/image/imagefixtures.h"

#include <cstdint>
#include <cstring>

inline Bytes DecodeBytes(ICodec& codec, const Bytes& file)
{
    Bytes input = file;
    MemoryStream in(input.data(), static_cast<std::int32_t>(input.size()), streamReadable);
    MemoryStream out(FilePath("decoded"), 16384, 0, streamReadable | streamWritable);
    codec.Decode(&in, &out);
    return Bytes(out.Bytes(), out.Bytes() + out.GetSize());
}

struct DecodedImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bytesPerPixel = 0;
    Bytes pixels;
};

inline std::uint32_t HeaderWord(const Bytes& output, int index)
{
    std::uint32_t word = 0;
    for (int i = 3; i >= 0; --i)
        word = word << 8 | output[index * 4 + i];
    return word;
}

// The output parsed; the pixels are whatever follows the header.
inline DecodedImage ParseDecoded(const Bytes& output)
{
    DecodedImage image;
    if (output.size() < 12)
        return image;
    image.width = HeaderWord(output, 0);
    image.height = HeaderWord(output, 1);
    image.bytesPerPixel = HeaderWord(output, 2);
    image.pixels.assign(output.begin() + 12, output.end());
    return image;
}

// Our pixels as stb_image gives them: red, green, blue, alpha (alpha 255 for 3 bytes).
inline Bytes AsRgba(const DecodedImage& image)
{
    Bytes rgba;
    const std::size_t count = image.pixels.size() / image.bytesPerPixel;
    rgba.reserve(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* pixel = image.pixels.data() + i * image.bytesPerPixel;
        if (image.bytesPerPixel == 4)
            rgba.insert(rgba.end(), {pixel[2], pixel[1], pixel[0], pixel[3]});
        else
            rgba.insert(rgba.end(), {pixel[0], pixel[1], pixel[2], 255});
    }
    return rgba;
}
