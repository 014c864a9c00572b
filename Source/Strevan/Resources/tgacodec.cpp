/*
 * Turns a TGA stream into a decoded-image header followed by the pixel rows, top row first and
 * each from left to right. The file header is checked first, then the stream's size against what
 * that header promises, and only then is a scratch surface made. Each stored row is read straight
 * into its final place there and mirrored if the descriptor asks for it. Output starts after the
 * last row has been read, so an early return writes nothing to out.
 */
#include "Strevan/Resources/tgacodec.h"

#include "Port/w32/picturebudget.h"
#include "Strevan/Resources/decodedimage.h"
#include "Strevan/Resources/surface.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::int32_t headerSize = 18;
constexpr std::uint8_t trueColourImage = 2;
constexpr std::uint8_t rightToLeft = 0x10;
constexpr std::uint8_t topToBottom = 0x20;

struct TgaHeader {
    std::uint8_t idLength;
    std::uint8_t colourMapType;
    std::uint8_t imageType;
    std::uint16_t colourMapLength;
    std::uint8_t colourMapEntryBits;
    std::uint16_t width;
    std::uint16_t height;
    std::uint8_t pixelDepth;
    std::uint8_t descriptor;
};

// The low byte comes first: 0x80 0x02 gives 640.
std::uint16_t Word(const std::uint8_t* bytes) { return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8); }

TgaHeader ParseHeader(const std::uint8_t (&bytes)[headerSize])
{
    return TgaHeader{bytes[0], bytes[1], bytes[2], Word(bytes + 5), bytes[7], Word(bytes + 12), Word(bytes + 14),
                     bytes[16], bytes[17]};
}

// Bytes before the pixels: header, ID field and colour map (8-bit entries take one
// byte, 15 and 16 two, 24 three, 32 four).
std::int64_t PixelDataStart(const TgaHeader& header)
{
    // An ID of 10 bytes and a map of 256 entries of 24 bits give 18 + 10 + 256 * 3 = 796.
    std::int64_t start = headerSize + header.idLength;
    if (header.colourMapType != 0)
        start += static_cast<std::int64_t>(header.colourMapLength) * ((header.colourMapEntryBits + 7) / 8);
    return start;
}

} // namespace

void TgaCodec::Decode(IIOStream* in, IIOStream* out)
{
    in->Seek(0, seekFromStart);
    out->Seek(0, seekFromStart);
    std::uint8_t headerBytes[headerSize];
    if (in->Read(headerBytes, headerSize) != headerSize)
        return;
    const TgaHeader header = ParseHeader(headerBytes);
    if (header.imageType != trueColourImage || header.pixelDepth != 32 ||
        !port::FitsPictureBudget(header.width, header.height))
        return;

    // The whole picture must be there before anything is allocated or written.
    const std::int64_t start = PixelDataStart(header);
    const std::int32_t rowBytes = header.width * 4;
    // Compared in 64 bits, since 65535 rows of 262140 bytes would overflow 32.
    if (start + static_cast<std::int64_t>(rowBytes) * header.height > in->GetSize())
        return;
    in->Seek(static_cast<std::int32_t>(start), seekFromStart);

    // The picture with its rows in place, freed after the decode.
    Surface scratch(header.width, header.height, PixelFormat::A8R8G8B8(), nullptr);
    std::uint8_t* pixels = scratch.Lock();
    const std::int32_t pitch = scratch.GetPitch();
    for (std::int32_t stored = 0; stored < header.height; ++stored) {
        // Rows are stored bottom first unless the bit is set: of four rows, stored row 0 then goes
        // to y = 3.
        const std::int32_t y = (header.descriptor & topToBottom) ? stored : header.height - 1 - stored;
        std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
        if (in->Read(row, rowBytes) != rowBytes)
            return;
        if (header.descriptor & rightToLeft) {
            // Reversed as whole 32-bit pixels; reversing bytes would mix up the channels.
            auto* first = reinterpret_cast<std::uint32_t*>(row);
            std::reverse(first, first + header.width);
        }
    }

    WriteDecodedImageHeader(out, header.width, header.height, 4);
    // Rows are stepped by pitch but written by rowBytes, so padding in the surface does not reach
    // out.
    for (std::int32_t y = 0; y < header.height; ++y)
        out->Write(pixels + static_cast<std::ptrdiff_t>(y) * pitch, rowBytes);
}
