/*
 * Bakes DejaVu Sans into an atlas TGA and a glyph file in memory, then reads both back the way a
 * game would and compares them with FreeType's own output. The FontBaker fixture bakes once per
 * suite and its tests share those bytes read-only, taking copies where a stream needs a buffer.
 * The separate suites bake their own fonts to cover ink colour, outlines and refused input. Atlas
 * texels are found by skipping the TGA header and its image id, so the tests do not depend on the
 * id's length.
 */
#include "fontbaker.h"

#include "characterset.h"
#include "freetypeface.h"

#include "Strevan/Common/memorystream.h"
#include "Strevan/Graphics/fontfixture.h"
#include "Strevan/Graphics/texturegrid.h"
#include "Strevan/Resources/tgacodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

MemoryStream Stream() { return MemoryStream(FilePath("baked"), 0, 0, streamReadable | streamWritable); }

std::vector<std::uint8_t> Bytes(const MemoryStream& stream)
{
    // Copied out, so that the bytes outlive the stream they were written to.
    return {stream.Bytes(), stream.Bytes() + stream.GetSize()};
}

// Where a TGA's pixels start: past the header and its image id.
std::size_t PixelStart(const std::vector<std::uint8_t>& tga) { return 18u + tga[0]; }

std::string ImageId(const std::vector<std::uint8_t>& tga)
{
    // The first header byte holds the id's length: for "ink ffffff" it is 10, the id fills bytes
    // 18 to 27 and the pixels start at 28.
    return {tga.begin() + 18, tga.begin() + static_cast<std::ptrdiff_t>(PixelStart(tga))};
}

struct BakedFiles {
    std::vector<std::uint8_t> atlas;
    std::vector<std::uint8_t> glyphs;
};

BakedFiles BakeAscii(std::int32_t pixelSize)
{
    // The face and BakeFont must be given the same pixel size, since the size is passed to each of
    // them separately.
    const FreeTypeFace face(DEJAVU_SANS_FONT, pixelSize);
    const BakedFont baked = BakeFont(face, pixelSize, CharacterSet().Characters());
    MemoryStream atlas = Stream();
    WriteAtlasTga(baked, atlas);
    MemoryStream glyphs = Stream();
    WriteGlyphFile(baked.glyphFile, glyphs);
    return {Bytes(atlas), Bytes(glyphs)};
}

// DejaVu Sans at 32 pixels, U+0020-U+007E, baked once for the suite.
class FontBaker : public testing::Test {
protected:
    // The files live in a static pointer because googletest makes a new fixture object for each
    // test; only the suite hooks create and free them.
    static void SetUpTestSuite() { files = new BakedFiles(BakeAscii(32)); }
    static void TearDownTestSuite()
    {
        delete files;
        files = nullptr;
    }

    static BakedFiles* files;

    // TGA stores its sides as 16-bit words, low byte first: bytes 00 02 read as 512.
    std::int32_t AtlasWidth() const { return files->atlas[12] | files->atlas[13] << 8; }
    std::int32_t AtlasHeight() const { return files->atlas[14] | files->atlas[15] << 8; }
    // Blue, green, red, alpha of a texel.
    const std::uint8_t* Texel(std::int32_t x, std::int32_t y) const
    {
        // In an atlas 256 wide, texel 3,2 is number 2 * 256 + 3 = 515, at 2060 bytes past the
        // pixel start. This holds only for the top-down, four-byte layout that the first test of
        // the fixture checks.
        return files->atlas.data() + PixelStart(files->atlas) + (static_cast<std::size_t>(y) * AtlasWidth() + x) * 4;
    }

    std::unique_ptr<Font8> Load() const
    {
        // Stream and buffer both end with this call, so the returned font has to own all that it
        // read.
        std::vector<std::uint8_t> bytes = files->glyphs;
        MemoryStream stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), streamReadable);
        return LoadFont(stream);
    }
};

BakedFiles* FontBaker::files = nullptr;


// A power of two has a single bit set, so clearing the lowest one leaves zero: 64 & 63 is 0, but
// 96 & 95 is 64. The n > 0 part keeps out 0, which would pass the bit test.
bool IsPowerOfTwo(std::int32_t n) { return n > 0 && (n & (n - 1)) == 0; }

TEST_F(FontBaker, AtlasIsAnUncompressedTopDownTgaOfPowerOfTwoSides)
{
    const std::vector<std::uint8_t>& atlas = files->atlas;
    ASSERT_GE(atlas.size(), 18u);
    EXPECT_EQ(ImageId(atlas), "ink ffffff");
    EXPECT_EQ(atlas[1], 0);    // no colour map
    EXPECT_EQ(atlas[2], 2);    // uncompressed true colour
    EXPECT_EQ(atlas[16], 32);  // bits per pixel
    EXPECT_EQ(atlas[17], 0x28); // 8 alpha bits, top row first
    EXPECT_TRUE(IsPowerOfTwo(AtlasWidth()) && AtlasWidth() <= 1024) << AtlasWidth();
    EXPECT_TRUE(IsPowerOfTwo(AtlasHeight()) && AtlasHeight() <= 1024) << AtlasHeight();
    EXPECT_EQ(atlas.size(), PixelStart(atlas) + static_cast<std::size_t>(AtlasWidth()) * AtlasHeight() * 4);
    // The colour must be white even where the alpha is zero, so the glyph's shape can be read from
    // alpha alone.
    for (std::int32_t y = 0; y < AtlasHeight(); ++y)
        for (std::int32_t x = 0; x < AtlasWidth(); ++x)
            ASSERT_EQ(std::memcmp(Texel(x, y), "\xFF\xFF\xFF", 3), 0) << x << "," << y;
}

TEST_F(FontBaker, GamesDecoderReadsTheAtlasAsOneSlice)
{
    std::vector<std::uint8_t> file = files->atlas;
    MemoryStream in(file.data(), static_cast<std::int32_t>(file.size()), streamReadable);
    MemoryStream out(FilePath("decoded"), 16384, 0, streamReadable | streamWritable);
    TgaCodec codec;
    codec.Decode(&in, &out);
    // The decoded stream starts with three 32-bit values, width, height and bytes per pixel, which
    // is why the pixels are compared from byte 12 on.
    const std::uint32_t expectedHeader[3] = {static_cast<std::uint32_t>(AtlasWidth()),
                                             static_cast<std::uint32_t>(AtlasHeight()), 4};
    ASSERT_EQ(out.GetSize(), 12 + AtlasWidth() * AtlasHeight() * 4);
    EXPECT_EQ(std::memcmp(out.Bytes(), expectedHeader, sizeof expectedHeader), 0);
    const std::size_t start = PixelStart(file);
    EXPECT_EQ(std::memcmp(out.Bytes() + 12, file.data() + start, file.size() - start), 0); // rows top first

    // The font draws with slice 0 of the texture: it must cover the whole atlas.
    TextureGrid grid("font_texture");
    ASSERT_TRUE(grid.BuildSlices(AtlasWidth(), AtlasHeight()));
    ASSERT_EQ(grid.GetSliceCount(), 1);
    const TextureSlice& slice = grid.GetSlice(0);
    EXPECT_EQ(slice.x, 0);
    EXPECT_EQ(slice.y, 0);
    EXPECT_EQ(slice.width, AtlasWidth());
    EXPECT_EQ(slice.height, AtlasHeight());
}

TEST_F(FontBaker, GlyphFileLoadsWithTheFaceMetrics)
{
    const auto font = Load();
    const FontMetrics& metrics = font->GetMetrics();
    EXPECT_EQ(metrics.size, 32);
    EXPECT_GT(metrics.metric1, 0);
    // Font units scale by 32 / 2048, which gives 29.70 for the ascender, -7.55 for the descender
    // and 37.25 for the line height. The tolerance of 1 leaves room for rounding to whole pixels.
    EXPECT_NEAR(metrics.top, 1901.0 * 32 / 2048, 1);     // DejaVu Sans' ascender
    EXPECT_NEAR(metrics.bottom, -483.0 * 32 / 2048, 1);  // and descender
    EXPECT_NEAR(metrics.lineHeight, 2384.0 * 32 / 2048, 1);
    EXPECT_EQ(metrics.lineGap, 0); // DejaVu Sans has none
    EXPECT_EQ(metrics.letterSpacing, 0);
    EXPECT_EQ(metrics.offsetX, 0);
    EXPECT_EQ(metrics.offsetY, 0);
    EXPECT_LT(metrics.underlineOffset, 0);
    EXPECT_GT(metrics.underlineThickness, 0);
    EXPECT_EQ(metrics.justifyRatio, 0.75f);

    for (char16_t c = 0x20; c <= 0x7E; ++c) {
        const Glyph* glyph = font->GetGlyph(c);
        // Stops the test if the lookup answers with some other character's glyph, as the checks
        // below would then say nothing about c.
        ASSERT_EQ(glyph->code, c);
        EXPECT_EQ(glyph->image, FakeImage());
        EXPECT_GT(glyph->advance, 0) << int(c);
        EXPECT_EQ(glyph->fileWord, 0);
        EXPECT_EQ(glyph->extra40, 0);
        EXPECT_EQ(glyph->extra44, 0);
        EXPECT_EQ(glyph->extra52, 0);
    }
    // The table runs from code 0 up to 0x7E, the highest one baked, which makes 127 places
    // although only 95 characters were asked for.
    EXPECT_EQ(font->glyphs.count, 0x7F);
    EXPECT_EQ(font->GetGlyph(u' ')->width, 0);
}

TEST_F(FontBaker, RectanglesLieOnWholeTexelsInsideTheAtlasApart)
{
    const auto font = Load();
    const double width = AtlasWidth(), height = AtlasHeight();
    struct Box {
        double left, top, right, bottom;
    };
    std::vector<Box> boxes;
    for (char16_t c = 0x20; c <= 0x7E; ++c) {
        const Glyph* glyph = font->GetGlyph(c);
        // The glyph file holds fractions of the atlas sides; multiplying by the sides gives texels
        // again. The sides are powers of two, so a whole texel survives the trip exactly and can
        // be compared with floor without a tolerance.
        const Box box{glyph->left * width, glyph->top * height, glyph->right * width, glyph->bottom * height};
        for (double edge : {box.left, box.top, box.right, box.bottom})
            EXPECT_EQ(edge, std::floor(edge)) << int(c);
        EXPECT_GE(box.left, 0);
        EXPECT_GE(box.top, 0);
        EXPECT_LE(box.right, width);
        EXPECT_LE(box.bottom, height);
        EXPECT_EQ(box.right - box.left, glyph->width) << int(c);
        EXPECT_EQ(box.bottom - box.top, glyph->height) << int(c);
        // A blank glyph has no area that could overlap another, so it is left out of the pair
        // check.
        if (glyph->width > 0 && glyph->height > 0)
            boxes.push_back(box);
    }
    EXPECT_EQ(boxes.size(), 94u); // all but the space
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            // Two boxes are apart when one ends at or before the start of the other on at least
            // one axis; boxes that just touch pass.
            EXPECT_TRUE(a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top)
                << i << " overlaps " << j;
        }
}

TEST_F(FontBaker, AtlasHoldsFreeTypesCoverage)
{
    const auto font = Load();
    const FreeTypeFace face(DEJAVU_SANS_FONT, 32);
    for (const char16_t c : {u'A', u'g', u'@'}) {
        const GlyphBitmap bitmap = face.Render(c);
        const Glyph* glyph = font->GetGlyph(c);
        ASSERT_EQ(glyph->width, bitmap.width);
        ASSERT_EQ(glyph->height, bitmap.rows);
        EXPECT_EQ(glyph->xOffset, bitmap.left);
        // FreeType measures top upwards from the baseline, while the glyph file's offset grows
        // downwards, hence the sign.
        EXPECT_EQ(glyph->yOffset, -bitmap.top);
        EXPECT_EQ(glyph->advance, bitmap.advance);
        // Plain truncation is enough because the products are whole numbers, as the rectangle test
        // checks.
        const auto x0 = static_cast<std::int32_t>(glyph->left * AtlasWidth());
        const auto y0 = static_cast<std::int32_t>(glyph->top * AtlasHeight());
        for (std::int32_t y = 0; y < bitmap.rows; ++y)
            for (std::int32_t x = 0; x < bitmap.width; ++x)
                ASSERT_EQ(Texel(x0 + x, y0 + y)[3], bitmap.coverage[y * bitmap.width + x]) << char(c) << x << "," << y;
    }
}

// Every texel carries the ink (white unless given); the coverage stays in alpha.
TEST(FontBakerInk, AtlasTexelsAreTheInkWithTheCoverageInAlpha)
{
    const FreeTypeFace face(DEJAVU_SANS_FONT, 12);
    const BakedFont baked = BakeFont(face, 12, CharacterSet().Characters());
    // The ink is given as RRGGBB but stored blue first: 0x3A2414 becomes the bytes 14 24 3A.
    const struct {
        std::uint32_t ink;
        std::uint8_t blue, green, red;
    } cases[] = {{0xFFFFFF, 0xFF, 0xFF, 0xFF}, {0x3A2414, 0x14, 0x24, 0x3A}};
    for (const auto& c : cases) {
        MemoryStream atlas = Stream();
        // White goes through the default argument, so that the default itself is tested too.
        if (c.ink == 0xFFFFFF)
            WriteAtlasTga(baked, atlas);
        else
            WriteAtlasTga(baked, atlas, c.ink);
        const std::vector<std::uint8_t> bytes = Bytes(atlas);
        char id[16];
        std::snprintf(id, sizeof id, "ink %06x", static_cast<unsigned>(c.ink));
        EXPECT_EQ(ImageId(bytes), id);
        ASSERT_GE(bytes.size(), PixelStart(bytes) + baked.atlasCoverage.size() * 4);
        // One coverage byte of the baked font matches one texel, in the same row order, so a
        // single index serves both.
        for (std::size_t i = 0; i < baked.atlasCoverage.size(); ++i) {
            const std::uint8_t* texel = bytes.data() + PixelStart(bytes) + i * 4;
            ASSERT_EQ(texel[0], c.blue) << i;
            ASSERT_EQ(texel[1], c.green) << i;
            ASSERT_EQ(texel[2], c.red) << i;
            ASSERT_EQ(texel[3], baked.atlasCoverage[i]) << i;
        }
    }
}

// An outlined font: each glyph's box grows by the ring's reach, the ink lies over an
// opaque ring of the outline's colour as wide as asked, and the ring fades out past it.
TEST(FontBakerOutline, InkLiesOverARingOfTheOutlinesColour)
{
    constexpr std::int32_t width = 2;
    // The fade takes one pixel past the solid ring. With a width of 2 the reach is 3, and each box
    // grows by 6 in both directions.
    constexpr std::int32_t reach = width + 1;
    const FreeTypeFace face(DEJAVU_SANS_FONT, 20);
    const BakedFont baked = BakeFont(face, 20, CharacterSet().Characters(), width);
    MemoryStream stream = Stream();
    WriteAtlasTga(baked, stream, 0xFFFFFF, 0x102030);
    const std::vector<std::uint8_t> bytes = Bytes(stream);
    EXPECT_EQ(ImageId(bytes), "ink ffffff outline 102030");

    const GlyphBitmap plain = face.Render(u'I');
    const GlyphFileRecord* record = nullptr;
    for (const GlyphFileRecord& glyph : baked.glyphFile.glyphs)
        if (glyph.code == u'I')
            record = &glyph;
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->width, plain.width + 2 * reach);
    EXPECT_EQ(record->height, plain.rows + 2 * reach);
    EXPECT_EQ(record->xOffset, static_cast<float>(plain.left - reach));
    EXPECT_EQ(record->yOffset, -static_cast<float>(plain.top + reach));

    // Across the middle row of the stem: the first fully inked pixel, the ring left of it.
    const auto x0 = static_cast<std::int32_t>(std::lround(record->left * static_cast<float>(baked.atlasWidth)));
    const auto y0 = static_cast<std::int32_t>(std::lround(record->top * static_cast<float>(baked.atlasHeight)));
    const std::int32_t row = y0 + reach + plain.rows / 2;
    const auto texel = [&](std::int32_t x) {
        return bytes.data() + PixelStart(bytes) + (static_cast<std::size_t>(row) * baked.atlasWidth + x) * 4;
    };
    const std::int32_t plainRow = plain.rows / 2;
    // Finds the first touched and the first fully covered pixel of the row. Neither scan has an
    // end check, so the row must contain a pixel with coverage 255.
    std::int32_t firstInk = 0;
    while (plain.coverage[static_cast<std::size_t>(plainRow * plain.width + firstInk)] == 0)
        ++firstInk;
    std::int32_t fullInk = firstInk;
    while (plain.coverage[static_cast<std::size_t>(plainRow * plain.width + fullInk)] < 255)
        ++fullInk;
    const std::int32_t full = x0 + reach + fullInk;
    const std::int32_t ringEnd = x0 + reach + firstInk;
    // The ring is measured from full ink, so soft edge pixels eat into it. With one soft pixel, a
    // single bare ring pixel is left to check; with two there would be none and the loop below
    // would test nothing.
    ASSERT_LT(full - width, ringEnd); // the stem's edge is sharp enough to leave a bare ring
    EXPECT_EQ(std::memcmp(texel(full), "\xFF\xFF\xFF\xFF", 4), 0);
    // The outline 0x102030 appears blue first as 30 20 10, with full alpha.
    for (std::int32_t x = full - width; x < ringEnd; ++x)
        EXPECT_EQ(std::memcmp(texel(x), "\x30\x20\x10\xFF", 4), 0) << "ring at " << x - full;
    EXPECT_EQ(texel(ringEnd - reach)[3], 0); // a pixel further than the fade reaches

}

TEST_F(FontBaker, KerningPairsAreTheFacesInKeyOrder)
{
    const auto font = Load();
    // DejaVu Sans kerns A-V by -131 units of 2048.
    EXPECT_NEAR(font->GetKerning(u'A', u'V'), -131.0 * 32 / 2048, 0.01);
    EXPECT_EQ(font->GetKerning(u'A', u'B'), 0);
    ASSERT_GT(font->kerning.count, 100);
    for (std::int32_t i = 0; i < font->kerning.count; ++i) {
        EXPECT_NE(font->kerning[i].adjustment, 0);
        if (i > 0) {
            // Strictly rising keys also rule out the same pair being listed twice.
            EXPECT_LT(font->kerning[i - 1].key, font->kerning[i].key);
        }
    }
}

TEST_F(FontBaker, SameInputSameBytes)
{
    // The second bake opens its own face, so nothing is carried over from the first one.
    const BakedFiles again = BakeAscii(32);
    EXPECT_TRUE(again.atlas == files->atlas);
    EXPECT_TRUE(again.glyphs == files->glyphs);
}

TEST(FontBakerLimits, RefusesASetLargerThanTheAtlas)
{
    const FreeTypeFace face(DEJAVU_SANS_FONT, 300);
    // The inner catch checks the message and throws again, because EXPECT_THROW sees only the
    // exception's type and needs it to leave the block.
    EXPECT_THROW(
        {
            try {
                BakeFont(face, 300, CharacterSet().Characters());
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "the glyphs do not fit a 1024x1024 atlas");
                throw;
            }
        },
        std::runtime_error);
}

TEST(FontBakerLimits, CharactersWithoutGlyphAreLeftOut)
{
    const FreeTypeFace face(DEJAVU_SANS_FONT, 12);
    std::set<char16_t> characters{u'a', u'\uE000'}; // a private-use code DejaVu leaves empty
    const BakedFont baked = BakeFont(face, 12, characters);
    ASSERT_EQ(baked.glyphFile.glyphs.size(), 1u);
    EXPECT_EQ(baked.glyphFile.glyphs[0].code, u'a');
    // A character the face lacks does not fail the bake; it is reported in missing and gets no
    // record.
    EXPECT_EQ(baked.missing, std::vector<char16_t>{u'\uE000'});
}

TEST(FontBakerLimits, UnreadableFontIsRefused)
{
    EXPECT_THROW(FreeTypeFace("/nonexistent/font.ttf", 12), std::runtime_error);
}

} // namespace
