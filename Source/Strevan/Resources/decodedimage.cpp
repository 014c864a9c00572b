#include "Strevan/Resources/decodedimage.h"

void WriteDecodedImageHeader(IIOStream* out, std::uint32_t width, std::uint32_t height, std::uint32_t bytesPerPixel)
{
    std::uint8_t header[decodedImageHeaderSize];
    const std::uint32_t words[] = {width, height, bytesPerPixel};
    for (int i = 0; i < decodedImageHeaderSize; ++i)
        header[i] = static_cast<std::uint8_t>(words[i / 4] >> (8 * (i % 4)));
    out->Write(header, decodedImageHeaderSize);
}
