/*
 * Wraps one FreeType library and one face, opened at a fixed pixel size, and converts its results
 * to pixels. The constructor sets the size before anything can render or measure, and an error
 * code passed to Check becomes an exception. Render loads into the face's single glyph slot, so
 * although it is const, two threads must not use one object at the same time.
 */
#include "freetypeface.h"

#include "characterset.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

namespace {

// 26.6 fixed point has 64 steps to a pixel, so 96 is 1.5.
float Pixels(FT_Pos value26Dot6) { return static_cast<float>(value26Dot6) / 64.0f; }

void Check(FT_Error error, const std::string& what)
{
    if (error)
        throw std::runtime_error(what + " (FreeType error " + std::to_string(error) + ")");
}

} // namespace

FreeTypeFace::FreeTypeFace(const std::string& path, std::int32_t pixelSize)
{
    Check(FT_Init_FreeType(&library), "FreeType does not start");
    // The destructor doesn't run when a constructor throws, so what was opened is released here.
    try {
        Check(FT_New_Face(library, path.c_str(), 0, &face), "cannot read the font " + path);
        Check(FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)),
              "the font refuses the size " + std::to_string(pixelSize));
    } catch (...) {
        if (face)
            FT_Done_Face(face);
        FT_Done_FreeType(library);
        throw;
    }
}

FreeTypeFace::~FreeTypeFace()
{
    // The face goes first: closing the library frees its faces too, and the face must not be
    // touched after that.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

bool FreeTypeFace::HasGlyph(char16_t code) const { return FT_Get_Char_Index(face, code) != 0; }

GlyphBitmap FreeTypeFace::Render(char16_t code) const
{
    Check(FT_Load_Char(face, code, FT_LOAD_RENDER), "cannot render " + CodePointName(code));
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // A blank glyph has no rows, so its pixel format doesn't matter.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows > 0)
        throw std::runtime_error("FreeType gave no 8-bit coverage for " + CodePointName(code));

    GlyphBitmap result;
    result.width = static_cast<std::int32_t>(bitmap.width);
    result.rows = static_cast<std::int32_t>(bitmap.rows);
    result.left = slot->bitmap_left;
    result.top = slot->bitmap_top;
    result.advance = Pixels(slot->advance.x);
    // Copied out without row padding, because the next load overwrites the slot and BakeFont
    // indexes rows by width.
    result.coverage.resize(static_cast<std::size_t>(result.width) * result.rows);
    for (std::int32_t row = 0; row < result.rows; ++row) {
        // The pitch is negative for bitmaps stored bottom row first.
        const unsigned char* source = bitmap.pitch >= 0 ? bitmap.buffer + row * bitmap.pitch
                                                        : bitmap.buffer + (result.rows - 1 - row) * -bitmap.pitch;
        std::copy(source, source + result.width, result.coverage.begin() + row * result.width);
    }
    return result;
}

bool FreeTypeFace::HasKerning() const { return FT_HAS_KERNING(face); }

float FreeTypeFace::Kerning(char16_t first, char16_t second) const
{
    FT_Vector delta{};
    // Unfitted keeps fractions of a pixel: -40 becomes -0.625 instead of being rounded to the
    // grid.
    Check(FT_Get_Kerning(face, FT_Get_Char_Index(face, first), FT_Get_Char_Index(face, second), FT_KERNING_UNFITTED,
                         &delta),
          "cannot read the kerning");
    return Pixels(delta.x);
}

FaceMetrics FreeTypeFace::Metrics() const
{
    const FT_Size_Metrics& size = face->size->metrics;
    FaceMetrics metrics;
    metrics.ascender = Pixels(size.ascender);
    metrics.descender = Pixels(size.descender);
    metrics.lineHeight = Pixels(size.height);
    // The face's own values are in font units, and y_scale turns them into 26.6. With 2048 units
    // to the em at 32 pixels the scale is 1, so a height of 2400, ascender 1900 and descender -436
    // leave 64, a gap of 1 pixel.
    metrics.lineGap = Pixels(FT_MulFix(face->height - (face->ascender - face->descender), size.y_scale));
    metrics.underlinePosition = Pixels(FT_MulFix(face->underline_position, size.y_scale));
    metrics.underlineThickness = Pixels(FT_MulFix(face->underline_thickness, size.y_scale));
    return metrics;
}
