#pragma once
// What the image codecs write: u32 width, height and bytes per pixel (4: blue, green,
// red, alpha; 3: red, green, blue), then the rows from the top, without padding.
#include "Strevan/Common/iiostream.h"

#include <cstdint>

inline constexpr std::int32_t decodedImageHeaderSize = 12;

// Writes the three header words little-endian.
void WriteDecodedImageHeader(IIOStream* out, std::uint32_t width, std::uint32_t height, std::uint32_t bytesPerPixel);
