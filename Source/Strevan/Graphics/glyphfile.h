#pragma once
// Layout of a font's glyph file, shared by the reader and the font baker: a 60-byte
// header, glyph records of 56 bytes, then a kerning table of a pair count and 8-byte
// pairs. Little-endian, so the records are read and written as they lie in memory.
#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "glyph files are read as they lie in memory");

struct GlyphFileHeader {
    std::uint32_t unused0;
    std::int32_t size;
    std::int32_t metric1;
    std::int32_t glyphCount;
    std::uint32_t unused16;
    float top;
    float bottom;
    float lineGap;
    float letterSpacing;
    float lineHeight;
    float offsetX;
    float offsetY;
    float underlineOffset;
    float underlineThickness;
    float justifyRatio;
};

struct GlyphFileRecord {
    std::uint16_t code;
    std::uint16_t unused2;
    std::int32_t word;
    float left;
    float top;
    float right;
    float bottom;
    std::int32_t width;
    std::int32_t height;
    float xOffset;
    float yOffset;
    float extra40;
    float extra44;
    float advance;
    float extra52;
};

struct KerningPair {
    std::uint32_t key; // (first << 16) | second
    float adjustment;
};

inline constexpr std::uint32_t KerningKey(char16_t first, char16_t second)
{
    return (static_cast<std::uint32_t>(first) << 16) | static_cast<std::uint32_t>(second);
}

static_assert(sizeof(GlyphFileHeader) == 60 && offsetof(GlyphFileHeader, glyphCount) == 12
              && offsetof(GlyphFileHeader, top) == 20 && offsetof(GlyphFileHeader, justifyRatio) == 56);
static_assert(sizeof(GlyphFileRecord) == 56 && offsetof(GlyphFileRecord, word) == 4
              && offsetof(GlyphFileRecord, width) == 24 && offsetof(GlyphFileRecord, extra40) == 40
              && offsetof(GlyphFileRecord, advance) == 48 && offsetof(GlyphFileRecord, extra52) == 52);
static_assert(sizeof(KerningPair) == 8);
