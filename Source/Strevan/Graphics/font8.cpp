/*
 * Fills a bitmap font from a glyph file and answers glyph and kerning lookups. LoadGlyphData reads
 * the header, the glyph records and the kerning pairs in the order they lie in the stream, and
 * passes them on to SetGlyph and AddKerningPair. The glyph table owns its heap glyphs, but the
 * empty glyph is a member of the font, so the destructor and SetGlyph must leave it out when they
 * delete.
 */
#include "Strevan/Graphics/font8.h"

#include "Port/w32/lasterror.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/iiostream.h"

#include <cmath>

// Entry 0 is there from the start, so GetGlyph has its fallback before a file is loaded.
Font8::Font8(const char* name, ITexture* image) : Font(name), image(image) { glyphs.PushBack(&emptyGlyph); }

Font8::~Font8()
{
    for (std::int32_t i = 0; i < glyphs.count; ++i)
        if (glyphs[i] != &emptyGlyph)
            delete glyphs[i];
}

const Glyph* Font8::GetGlyph(char16_t code) const
{
    // A code past the end of the table and a null gap inside it both end in the empty glyph.
    const Glyph* glyph = code < glyphs.count ? glyphs[code] : nullptr;
    return glyph ? glyph : glyphs[0];
}

float Font8::GetKerning(char16_t first, char16_t second) const
{
    const auto found = kerningIndex.find(KerningKey(first, second));
    return found == kerningIndex.end() ? 0.0f : found->second;
}

void Font8::SetGlyph(std::uint16_t code, Glyph* glyph)
{
    // Code 65 on a table of one entry adds nulls until the count is 66, so index 65 exists.
    while (glyphs.count <= code)
        glyphs.PushBack(nullptr);
    if (glyphs[code] != &emptyGlyph)
        delete glyphs[code];
    glyphs[code] = glyph;
}

void Font8::AddKerningPair(const KerningPair& pair)
{
    kerning.AddCopy(pair);
    // try_emplace leaves an existing key alone: a later duplicate joins the list but does not
    // change lookups.
    kerningIndex.try_emplace(pair.key, pair.adjustment);
}

namespace {

// Sizes and distances in pixels beyond this are no font's: a forged file.
constexpr float largestMetric = 65536.0f;

bool IsSane(float metric) { return std::isfinite(metric) && std::fabs(metric) <= largestMetric; }

bool IsValidHeader(const GlyphFileHeader& header)
{
    const float metrics[] = {header.top, header.bottom, header.lineGap, header.letterSpacing, header.lineHeight,
                             header.offsetX, header.offsetY, header.underlineOffset, header.underlineThickness,
                             header.justifyRatio};
    for (float metric : metrics)
        if (!IsSane(metric))
            return false;
    return header.size > 0 && header.metric1 > 0 && header.size <= largestMetric && header.metric1 <= largestMetric;
}

} // namespace

namespace FontSW {

void LoadGlyphData(Font8& font, IIOStream& stream)
{
    GlyphFileHeader header{};
    // The checks run before anything is stored, so a rejected header leaves the font as it was.
    if (stream.Read(&header, sizeof header) != sizeof header || !IsValidHeader(header) || !font.image)
        throw Exception{"FontSW::LoadGlyphData > Invalid header data", "Source/Strevan/Graphics/font8", 78,
                        GetLastError()};

    FontMetrics& metrics = font.metrics;
    metrics.size = header.size;
    metrics.metric1 = header.metric1;
    metrics.top = header.top;
    metrics.bottom = header.bottom;
    metrics.lineGap = header.lineGap;
    metrics.letterSpacing = header.letterSpacing;
    metrics.lineHeight = header.lineHeight;
    metrics.offsetX = header.offsetX;
    metrics.offsetY = header.offsetY;
    metrics.underlineOffset = header.underlineOffset;
    metrics.underlineThickness = header.underlineThickness;
    metrics.justifyRatio = header.justifyRatio;

    // A short record keeps the rest of the one before, as it always has.
    GlyphFileRecord record{};
    // A zero or negative count skips the loop, and reading goes on with the pair count.
    for (std::int32_t i = 0; i < header.glyphCount; ++i) {
        if (stream.Read(&record, sizeof record) <= 0)
            break;
        font.SetGlyph(record.code, new Glyph{font.image, record.code, record.left, record.top, record.right,
                                             record.bottom, record.width, record.height, record.xOffset,
                                             record.yOffset, record.extra40, record.extra44, record.advance,
                                             record.extra52, 1, record.word});
    }

    std::uint32_t pairCount = 0;
    // A stream that ends after the glyphs means no kerning, not an error.
    if (stream.Read(&pairCount, sizeof pairCount) != sizeof pairCount)
        pairCount = 0;
    KerningPair pair{};
    for (std::uint32_t i = 0; i < pairCount; ++i) {
        if (stream.Read(&pair, sizeof pair) <= 0)
            break;
        font.AddKerningPair(pair);
    }

    // Code 0 is always the empty glyph, whatever the file gave for it.
    font.SetGlyph(0, &font.emptyGlyph);
}

} // namespace FontSW
