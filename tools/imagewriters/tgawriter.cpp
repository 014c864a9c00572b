/*
 * Writes an 18-byte TGA header, the id and then the pixels unchanged.
 */
#include "tgawriter.h"

#include "Strevan/Common/iiostream.h"

#include <algorithm>

void WriteTga32(IIOStream& out, std::int32_t width, std::int32_t height, const std::uint8_t* bgra,
                const std::string& id)
{
    // The length field is one byte, so a longer id is cut.
    const std::size_t idLength = std::min<std::size_t>(id.size(), 255);
    std::uint8_t header[18] = {};
    header[0] = static_cast<std::uint8_t>(idLength);
    header[2] = 2; // uncompressed true colour
    // Sizes go low byte first: a width of 300 (0x012C) is stored as 2C 01.
    header[12] = static_cast<std::uint8_t>(width);
    header[13] = static_cast<std::uint8_t>(width >> 8);
    header[14] = static_cast<std::uint8_t>(height);
    header[15] = static_cast<std::uint8_t>(height >> 8);
    header[16] = 32;
    header[17] = 0x28; // 8 alpha bits, top row first
    out.Write(header, sizeof header);
    out.Write(id.data(), static_cast<std::int32_t>(idLength));
    out.Write(bgra, width * height * 4);
}
