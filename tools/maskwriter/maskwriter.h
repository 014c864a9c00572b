#pragma once
// Writes serialised masks: the alpha of a picture, as MaskResource::Load reads it back.
// Errors come back as messages; an empty message means success.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class MaskResource;
class Surface;

// Box (4 x i32), half sizes (2 x f32), row width, count (i32), point count (u32) and
// points (i32), alpha count (u32) and alpha bytes; little-endian.
std::vector<std::uint8_t> SerialiseMask(const MaskResource& mask);

// The serialised mask of a whole 32-bit surface.
std::vector<std::uint8_t> SerialiseMaskOf(Surface& surface);

// The mask of a whole picture, decoded by the game's image codec for its extension
// (the codecs must be registered), written to output.
std::string WriteMaskFile(const std::filesystem::path& image, const std::filesystem::path& output);
