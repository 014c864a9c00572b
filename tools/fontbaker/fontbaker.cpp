#include "fontbaker.h"

#include "atlaspacker.h"
#include "freetypeface.h"
#include "tgawriter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {

GlyphFileHeader MakeHeader(const FaceMetrics& face, std::int32_t pixelSize)
{
    GlyphFileHeader header{};
    header.size = pixelSize;
    header.metric1 = std::max(1, static_cast<std::int32_t>(std::lround(face.ascender)));
    header.top = face.ascender;
    header.bottom = face.descender;
    header.lineGap = face.lineGap;
    header.lineHeight = face.lineHeight;
    header.underlineOffset = face.underlinePosition;
    header.underlineThickness = face.underlineThickness;
    header.justifyRatio = bakedJustifyRatio;
    return header;
}

// Every ordered pair with a kerning, in key order.
std::vector<KerningPair> CollectKerning(const FreeTypeFace& face, const std::vector<char16_t>& codes)
{
    std::vector<KerningPair> pairs;
    if (!face.HasKerning())
        return pairs;
    for (char16_t first : codes)
        for (char16_t second : codes)
            if (const float adjustment = face.Kerning(first, second); adjustment != 0)
                pairs.push_back({KerningKey(first, second), adjustment});
    return pairs;
}

} // namespace

BakedFont BakeFont(const FreeTypeFace& face, std::int32_t pixelSize, const std::set<char16_t>& characters)
{
    BakedFont baked;
    std::vector<char16_t> codes;
    std::vector<GlyphBitmap> bitmaps;
    std::vector<AtlasSize> sizes;
    for (char16_t code : characters) {
        if (!face.HasGlyph(code)) {
            baked.missing.push_back(code);
            continue;
        }
        codes.push_back(code);
        bitmaps.push_back(face.Render(code));
        sizes.push_back({bitmaps.back().width, bitmaps.back().rows});
    }

    const std::optional<AtlasLayout> layout = PackAtlas(sizes, maxAtlasSide);
    if (!layout)
        throw std::runtime_error("the glyphs do not fit a " + std::to_string(maxAtlasSide) + "x"
                                 + std::to_string(maxAtlasSide) + " atlas");
    baked.atlasWidth = layout->width;
    baked.atlasHeight = layout->height;
    baked.atlasCoverage.assign(static_cast<std::size_t>(layout->width) * layout->height, 0);

    const auto atlasWidth = static_cast<float>(layout->width);
    const auto atlasHeight = static_cast<float>(layout->height);
    baked.glyphFile.header = MakeHeader(face.Metrics(), pixelSize);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const GlyphBitmap& bitmap = bitmaps[i];
        const AtlasPoint at = layout->positions[i];
        for (std::int32_t row = 0; row < bitmap.rows; ++row)
            std::copy_n(bitmap.coverage.begin() + row * bitmap.width, bitmap.width,
                        baked.atlasCoverage.begin() + (at.y + row) * layout->width + at.x);

        GlyphFileRecord record{};
        record.code = codes[i];
        record.left = static_cast<float>(at.x) / atlasWidth;
        record.top = static_cast<float>(at.y) / atlasHeight;
        record.right = static_cast<float>(at.x + bitmap.width) / atlasWidth;
        record.bottom = static_cast<float>(at.y + bitmap.rows) / atlasHeight;
        record.width = bitmap.width;
        record.height = bitmap.rows;
        record.xOffset = static_cast<float>(bitmap.left);
        // The text box puts the pen on the baseline; the bitmap's top lies above it.
        record.yOffset = -static_cast<float>(bitmap.top);
        record.advance = bitmap.advance;
        baked.glyphFile.glyphs.push_back(record);
    }
    baked.glyphFile.kerning = CollectKerning(face, codes);
    return baked;
}

void WriteAtlasTga(const BakedFont& font, IIOStream& out, std::uint32_t ink)
{
    const auto red = static_cast<std::uint8_t>(ink >> 16);
    const auto green = static_cast<std::uint8_t>(ink >> 8);
    const auto blue = static_cast<std::uint8_t>(ink);
    std::vector<std::uint8_t> bgra;
    bgra.reserve(font.atlasCoverage.size() * 4);
    for (std::uint8_t alpha : font.atlasCoverage)
        bgra.insert(bgra.end(), {blue, green, red, alpha});
    WriteTga32(out, font.atlasWidth, font.atlasHeight, bgra.data());
}
