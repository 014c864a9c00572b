/*
 * Writes the header that precedes the pixel rows and, for a memory stream, reserves room for both
 * first.
 */
#include "Strevan/Resources/decodedimage.h"

#include "Strevan/Common/memorystream.h"

#include <algorithm>
#include <cstdint>

void WriteDecodedImageHeader(IIOStream* out, std::uint32_t width, std::uint32_t height, std::uint32_t bytesPerPixel)
{
    std::uint8_t header[decodedImageHeaderSize];
    const std::uint32_t words[] = {width, height, bytesPerPixel};
    // Byte i comes from word i / 4, lowest byte first: byte 5 holds bits 8 to 15 of the height.
    for (int i = 0; i < decodedImageHeaderSize; ++i)
        header[i] = static_cast<std::uint8_t>(words[i / 4] >> (8 * (i % 4)));
    // A memory stream takes the whole picture's room at once instead of growing row by row.
    if (auto* memory = dynamic_cast<MemoryStream*>(out)) {
        const std::int64_t size =
            decodedImageHeaderSize + std::int64_t{width} * std::int64_t{height} * std::int64_t{bytesPerPixel};
        // Capped because the size is passed on as a signed 32-bit number.
        memory->Reserve(static_cast<std::int32_t>(std::min<std::int64_t>(size, INT32_MAX)));
    }
    out->Write(header, decodedImageHeaderSize);
}
