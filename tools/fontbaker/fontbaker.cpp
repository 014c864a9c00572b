/*
 * Renders a set of characters, packs them into one coverage atlas and records where each glyph
 * lies and how it is placed. BakeFont gathers the bitmaps, rings them through Outline if asked,
 * has PackAtlas place them, then copies them in and adds one record per glyph. WriteAtlasTga later
 * turns the stored coverage into coloured texels, so one baked font can be written in several
 * colours. Coverage and outline share one layout, and an empty atlasOutline means the font has no
 * outline.
 */
#include "fontbaker.h"

#include "atlaspacker.h"
#include "freetypeface.h"
#include "tgawriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

GlyphFileHeader MakeHeader(const FaceMetrics& face, std::int32_t pixelSize)
{
    GlyphFileHeader header{};
    header.size = pixelSize;
    // An ascender that rounds to 0 still gives 1.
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

// The glyph grown by the outline's reach on every side: its own coverage, and the coverage
// of the ring, full within the width and fading out over the next pixel.
struct OutlinedGlyph {
    GlyphBitmap bitmap;
    std::vector<std::uint8_t> outline;
};

// Each output pixel takes the strongest weighted coverage within reach, so overlapping strokes
// don't add up. The weight falls with distance: for width 2 it is 1 up to 2 pixels away, about
// 0.76 at 2 across and 1 down, and 0 from 3 on. A 0 by 0 glyph grows to a clear square with sides
// of 2 * reach.
OutlinedGlyph Outline(const GlyphBitmap& glyph, std::int32_t width)
{
    const std::int32_t reach = width + 1;
    OutlinedGlyph grown{glyph, {}};
    GlyphBitmap& bitmap = grown.bitmap;
    bitmap.width = glyph.width + 2 * reach;
    bitmap.rows = glyph.rows + 2 * reach;
    // top is measured upwards from the baseline, so it rises where left falls. The advance stays
    // as it was, so an outline doesn't spread the text.
    bitmap.left = glyph.left - reach;
    bitmap.top = glyph.top + reach;
    bitmap.coverage.assign(static_cast<std::size_t>(bitmap.width) * bitmap.rows, 0);
    for (std::int32_t row = 0; row < glyph.rows; ++row)
        std::copy_n(glyph.coverage.begin() + row * glyph.width, glyph.width,
                    bitmap.coverage.begin() + (row + reach) * bitmap.width + reach);
    grown.outline.assign(bitmap.coverage.size(), 0);
    for (std::int32_t y = 0; y < bitmap.rows; ++y)
        for (std::int32_t x = 0; x < bitmap.width; ++x) {
            double strongest = 0;
            for (std::int32_t dy = -reach; dy <= reach; ++dy)
                for (std::int32_t dx = -reach; dx <= reach; ++dx) {
                    const std::int32_t sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= bitmap.width || sy >= bitmap.rows)
                        continue;
                    const double weight = std::clamp(width + 1 - std::hypot(dx, dy), 0.0, 1.0);
                    // The pixel itself counts too, with weight 1, so the ring also runs beneath
                    // the glyph and InkOverOutline finds it under soft edges.
                    strongest = std::max(strongest, weight * bitmap.coverage[sy * bitmap.width + sx]);
                }
            grown.outline[y * bitmap.width + x] = static_cast<std::uint8_t>(std::lround(strongest));
        }
    return grown;
}

// Every ordered pair with a kerning, in key order.
std::vector<KerningPair> CollectKerning(const FreeTypeFace& face, const std::vector<char16_t>& codes)
{
    std::vector<KerningPair> pairs;
    if (!face.HasKerning())
        return pairs;
    // The cost grows with the square of the count: 95 codes make 9025 lookups.
    for (char16_t first : codes)
        for (char16_t second : codes)
            if (const float adjustment = face.Kerning(first, second); adjustment != 0)
                pairs.push_back({KerningKey(first, second), adjustment});
    return pairs;
}

} // namespace

BakedFont BakeFont(const FreeTypeFace& face, std::int32_t pixelSize, const std::set<char16_t>& characters,
                   std::int32_t outlineWidth)
{
    BakedFont baked;
    // codes, bitmaps, sizes and, with an outline, outlines run in step: one index means one glyph
    // in all of them and in layout->positions. A missing character must therefore enter none of
    // them.
    std::vector<char16_t> codes;
    std::vector<GlyphBitmap> bitmaps;
    std::vector<std::vector<std::uint8_t>> outlines;
    std::vector<AtlasSize> sizes;
    for (char16_t code : characters) {
        // Asked first because FreeType renders its missing-glyph picture for an unmapped code
        // instead of failing.
        if (!face.HasGlyph(code)) {
            baked.missing.push_back(code);
            continue;
        }
        codes.push_back(code);
        if (outlineWidth > 0) {
            OutlinedGlyph grown = Outline(face.Render(code), outlineWidth);
            bitmaps.push_back(std::move(grown.bitmap));
            outlines.push_back(std::move(grown.outline));
        } else {
            bitmaps.push_back(face.Render(code));
        }
        sizes.push_back({bitmaps.back().width, bitmaps.back().rows});
    }

    const std::optional<AtlasLayout> layout = PackAtlas(sizes, maxAtlasSide);
    if (!layout)
        throw std::runtime_error("the glyphs do not fit a " + std::to_string(maxAtlasSide) + "x"
                                 + std::to_string(maxAtlasSide) + " atlas");
    baked.atlasWidth = layout->width;
    baked.atlasHeight = layout->height;
    baked.atlasCoverage.assign(static_cast<std::size_t>(layout->width) * layout->height, 0);
    if (outlineWidth > 0)
        baked.atlasOutline.assign(baked.atlasCoverage.size(), 0);

    const auto atlasWidth = static_cast<float>(layout->width);
    const auto atlasHeight = static_cast<float>(layout->height);
    baked.glyphFile.header = MakeHeader(face.Metrics(), pixelSize);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const GlyphBitmap& bitmap = bitmaps[i];
        const AtlasPoint at = layout->positions[i];
        for (std::int32_t row = 0; row < bitmap.rows; ++row) {
            const std::int32_t from = row * bitmap.width;
            const std::int32_t to = (at.y + row) * layout->width + at.x;
            std::copy_n(bitmap.coverage.begin() + from, bitmap.width, baked.atlasCoverage.begin() + to);
            if (outlineWidth > 0)
                std::copy_n(outlines[i].begin() + from, bitmap.width, baked.atlasOutline.begin() + to);
        }

        GlyphFileRecord record{};
        record.code = codes[i];
        // Texture coordinates run along the texel edges, as fractions of the atlas: a 10 wide
        // glyph at x = 11 in a 64 wide atlas spans 11/64 to 21/64.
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

namespace {

std::string HexColour(std::uint32_t colour)
{
    // Six digits and the terminator; the mask keeps a value with higher bits set from needing
    // more.
    char text[7];
    std::snprintf(text, sizeof text, "%06x", static_cast<unsigned>(colour & 0xFFFFFF));
    return text;
}

// The ink at coverage fill laid over the outline's colour at coverage ring, as blue,
// green, red and alpha; a clear texel takes the outline's colour.
std::array<std::uint8_t, 4> InkOverOutline(std::uint32_t ink, std::uint32_t outline, std::uint8_t fill, std::uint8_t ring)
{
    const double f = fill / 255.0;
    // The outline shows only through what the ink leaves open: fill 51 and ring 255 give f = 0.2
    // and o = 0.8, an opaque texel.
    const double o = ring / 255.0 * (1 - f);
    const double alpha = f + o;
    std::array<std::uint8_t, 4> texel{};
    for (int channel = 0; channel < 3; ++channel) {
        const int shift = 8 * channel;
        const double inkPart = (ink >> shift) & 0xFF;
        const double outlinePart = (outline >> shift) & 0xFF;
        // Dividing by alpha gives the colour unweighted, as alpha is stored beside it. A clear
        // texel's colour still matters, because texture filtering can blend it into its
        // neighbours.
        const double mixed = alpha > 0 ? (f * inkPart + o * outlinePart) / alpha : outlinePart;
        texel[static_cast<std::size_t>(channel)] = static_cast<std::uint8_t>(std::lround(mixed));
    }
    texel[3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
    return texel;
}

} // namespace

void WriteAtlasTga(const BakedFont& font, IIOStream& out, std::uint32_t ink, std::uint32_t outlineColour)
{
    const bool outlined = !font.atlasOutline.empty();
    // Without an outline the ring is 0 and both colours are the ink, so every texel holds the
    // ink's colour and only alpha varies.
    const std::uint32_t clear = outlined ? outlineColour : ink;
    std::vector<std::uint8_t> bgra;
    bgra.reserve(font.atlasCoverage.size() * 4);
    for (std::size_t i = 0; i < font.atlasCoverage.size(); ++i) {
        const std::array<std::uint8_t, 4> texel =
            InkOverOutline(ink, clear, font.atlasCoverage[i], outlined ? font.atlasOutline[i] : 0);
        bgra.insert(bgra.end(), texel.begin(), texel.end());
    }
    std::string id = "ink " + HexColour(ink);
    if (outlined)
        id += " outline " + HexColour(outlineColour);
    WriteTga32(out, font.atlasWidth, font.atlasHeight, bgra.data(), id);
}
