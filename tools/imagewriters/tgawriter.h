#pragma once
// Uncompressed 32-bit TGA (type 2), top row first.
#include <cstdint>
#include <string>

class IIOStream;

// bgra holds width x height pixels of blue, green, red and alpha bytes, top row first; the
// id (at most 255 bytes) goes in the header's image id field, which readers skip.
void WriteTga32(IIOStream& out, std::int32_t width, std::int32_t height, const std::uint8_t* bgra,
                const std::string& id = {});
