#pragma once
// A TrueType face rendered by FreeType at one pixel size: the only FreeType user of the
// font baker.
#include <cstdint>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

// An 8-bit coverage picture of one glyph, placed from the pen on the baseline.
struct GlyphBitmap {
    std::int32_t width = 0;
    std::int32_t rows = 0;
    std::int32_t left = 0; // from the pen to the bitmap's left edge
    std::int32_t top = 0;  // from the baseline up to the bitmap's top row
    float advance = 0;     // pixels
    std::vector<std::uint8_t> coverage; // rows x width, top row first
};

// Vertical metrics in pixels; y grows upwards, so the descender is negative.
struct FaceMetrics {
    float ascender = 0;
    float descender = 0;
    float lineHeight = 0;
    float lineGap = 0; // what the face adds between one line's descender and the next one's ascender
    float underlinePosition = 0;
    float underlineThickness = 0;
};

class FreeTypeFace {
public:
    // Throws std::runtime_error when the file is no font FreeType reads or the size is refused.
    FreeTypeFace(const std::string& path, std::int32_t pixelSize);
    ~FreeTypeFace();
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

    bool HasGlyph(char16_t code) const;
    GlyphBitmap Render(char16_t code) const;
    bool HasKerning() const;
    // The unfitted kerning of the pair in pixels.
    float Kerning(char16_t first, char16_t second) const;
    FaceMetrics Metrics() const;

private:
    FT_LibraryRec_* library = nullptr;
    FT_FaceRec_* face = nullptr;
};
