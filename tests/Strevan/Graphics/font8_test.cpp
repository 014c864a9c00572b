/*
 * Exercises the glyph file loader and the lookups on the font it fills. Most tests build file
 * contents in memory, write them to a stream, sometimes patch or shorten the bytes, then load and
 * inspect the font. A bad header must raise an exception and leave the font as it was, while glyph
 * or kerning data that ends early still yields a usable font. The layout assumed is a header, then
 * the glyph records, then a pair count followed by the kerning pairs.
 */
#include "Strevan/Graphics/font8.h"

#include "fontfixture.h"

#include "Strevan/Common/exception.h"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Overwrites four bytes of the file, as a damaged or forged file would hold them.
void Patch(MemoryStream& stream, std::int32_t offset, std::int32_t value)
{
    stream.Seek(offset, seekFromStart);
    stream.Write(&value, sizeof value);
    // Rewinds, because loading starts at the current position and must find the header there.
    stream.Seek(0, seekFromStart);
}

// These sizes serve as file offsets: with one glyph the pair count lies at headerBytes +
// recordBytes.
constexpr std::int32_t headerBytes = sizeof(GlyphFileHeader);
constexpr std::int32_t recordBytes = sizeof(GlyphFileRecord);

TEST(FontSW, InvalidHeaderIsThrownAndNoGlyphIsRead)
{
    // Each case spoils one thing in an otherwise valid file with a single glyph. A metricOffset of
    // 0 means no patch, so the first field of the header cannot be damaged this way.
    struct Case {
        const char* name;
        std::int32_t size, metric1;
        bool image;
        std::int32_t fileBytes; // -1: the whole file
        std::int32_t metricOffset = 0; // a float metric to damage, 0: none
        float metric = 0;
    };
    // The offsets are bytes into the header: 20 is the line top, 32 the letter spacing and 36 the
    // line height. A file cut to 36 bytes therefore still holds the letter spacing but lacks the
    // line height.
    const Case cases[] = {
        {"size 0", 0, 12, true, -1},
        {"negative size", -3, 12, true, -1},
        {"metric 1 of 0", 16, 0, true, -1},
        {"no image", 16, 12, false, -1},
        {"header cut short", 16, 12, true, 6},
        {"header cut after the letter spacing", 16, 12, true, 36},
        {"size beyond 65536", 70000, 12, true, -1},
        {"letter spacing 1e10", 16, 12, true, -1, 32, 1e10f},
        {"line height not a number", 16, 12, true, -1, 36, std::numeric_limits<float>::quiet_NaN()},
        {"infinite line top", 16, 12, true, -1, 20, std::numeric_limits<float>::infinity()},
    };
    for (const Case& c : cases) {
        GlyphFileContents contents = FontContents({GlyphRecord(u'A')});
        contents.header.size = c.size;
        contents.header.metric1 = c.metric1;
        GlyphFileStream stream(contents);
        if (c.metricOffset > 0)
            Patch(stream, c.metricOffset, std::bit_cast<std::int32_t>(c.metric));
        if (c.fileBytes >= 0)
            stream.SetSize(c.fileBytes);
        Font8 font("font_test", c.image ? FakeImage() : nullptr);
        try {
            FontSW::LoadGlyphData(font, stream);
            // Reached only if the load did not throw; without it an accepted header would skip the
            // checks in the handler.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const Exception& error) {
            EXPECT_STREQ(error.message, "FontSW::LoadGlyphData > Invalid header data") << c.name;
            EXPECT_STREQ(error.sourceFile, "Source/Strevan/Graphics/font8") << c.name;
            EXPECT_EQ(error.line, 78) << c.name;
        }
        // A rejected header must leave no trace: the table keeps just its first slot, the metrics
        // stay unset and a lookup falls back to the empty glyph.
        EXPECT_EQ(font.glyphs.count, 1) << c.name;
        EXPECT_EQ(font.GetMetrics().size, 0) << c.name;
        EXPECT_EQ(font.GetGlyph(u'A'), &font.emptyGlyph) << c.name;
    }
}

TEST(FontSW, ReadsMetricsGlyphsAndPairs)
{
    GlyphFileContents contents = FontContents({}, {{KerningKey(u'A', u'V'), -2.5f}, {KerningKey(u'T', u'o'), -1}});
    contents.header.unused0 = 7;
    contents.header.lineGap = 3;
    contents.header.letterSpacing = 1.5f;
    contents.header.offsetX = 2;
    contents.header.offsetY = -1;
    contents.header.underlineOffset = -3;
    contents.header.underlineThickness = 1.25f;
    contents.header.justifyRatio = 0.8f;
    // Nearly every value differs from the others, so two swapped fields would show up below. The
    // second one, 0xBEEF, is not expected in any glyph field.
    GlyphFileRecord record{u'A', 0xBEEF, 42, 0.25f, 0.5f, 0.375f, 0.625f, 9, 13, 1, -12, 4.5f, 5.5f, 10.5f, 6.5f};
    contents.glyphs.push_back(record);

    const auto font = LoadFont(contents);
    EXPECT_STREQ(font->GetName(), "font_test");
    EXPECT_STREQ(font->GetPath(), "");
    const FontMetrics& metrics = font->GetMetrics();
    EXPECT_EQ(metrics.size, 16);
    EXPECT_EQ(metrics.metric1, 12);
    // Stays at -1 although the header was written with 7 in unused0.
    EXPECT_EQ(metrics.unloadedWord, -1);
    EXPECT_EQ(metrics.top, 12);
    EXPECT_EQ(metrics.bottom, -4);
    EXPECT_EQ(metrics.lineGap, 3);
    EXPECT_EQ(metrics.letterSpacing, 1.5f);
    EXPECT_EQ(metrics.lineHeight, 18);
    EXPECT_EQ(metrics.offsetX, 2);
    EXPECT_EQ(metrics.offsetY, -1);
    EXPECT_EQ(metrics.underlineOffset, -3);
    EXPECT_EQ(metrics.underlineThickness, 1.25f);
    EXPECT_EQ(metrics.justifyRatio, 0.8f);

    const Glyph* glyph = font->GetGlyph(u'A');
    EXPECT_EQ(glyph->image, FakeImage());
    EXPECT_EQ(font->GetImage(), FakeImage());
    EXPECT_EQ(glyph->code, u'A');
    EXPECT_EQ(glyph->fileWord, 42);
    EXPECT_EQ(glyph->marker, 1);
    EXPECT_EQ(glyph->left, 0.25f);
    EXPECT_EQ(glyph->top, 0.5f);
    EXPECT_EQ(glyph->right, 0.375f);
    EXPECT_EQ(glyph->bottom, 0.625f);
    EXPECT_EQ(glyph->width, 9);
    EXPECT_EQ(glyph->height, 13);
    EXPECT_EQ(glyph->xOffset, 1);
    EXPECT_EQ(glyph->yOffset, -12);
    EXPECT_EQ(glyph->extra40, 4.5f);
    EXPECT_EQ(glyph->extra44, 5.5f);
    EXPECT_EQ(glyph->advance, 10.5f);
    EXPECT_EQ(glyph->extra52, 6.5f);

    ASSERT_EQ(font->kerning.count, 2);
    // The first character fills the high 16 bits and the second the low 16: 'A' is 0x41 and 'V' is
    // 0x56, giving 0x00410056.
    EXPECT_EQ(font->kerning[0].key, 0x00410056u);
    EXPECT_EQ(font->kerning[1].adjustment, -1);
    EXPECT_EQ(font->GetKerning(u'A', u'V'), -2.5f);
    EXPECT_EQ(font->GetKerning(u'T', u'o'), -1);
    // Pairs are ordered, so the entry for A before V says nothing about V before A, and an
    // unlisted pair adjusts by 0.
    EXPECT_EQ(font->GetKerning(u'V', u'A'), 0);
    EXPECT_EQ(font->GetKerning(u'A', u'A'), 0);
}

TEST(FontSW, FirstPairInFileOrderWins)
{
    // Loading keeps both entries for the same key, and the lookup has to settle on the earlier
    // one, -2.
    const auto font = LoadFont(FontContents({GlyphRecord(u'A')}, {{0x00410056, -2}, {0x00410056, -7}}));
    EXPECT_EQ(font->kerning.count, 2);
    EXPECT_EQ(font->GetKerning(u'A', u'V'), -2);
}

TEST(FontSW, MissingOrShortKerningTableGivesNoPairs)
{
    // The first cut ends the file right after the two records, with no pair count at all; the
    // second leaves three bytes of the four-byte count. Both must load as a font without kerning,
    // with the glyphs intact.
    const std::int32_t glyphsEnd = headerBytes + 2 * recordBytes;
    for (const std::int32_t cut : {glyphsEnd, glyphsEnd + 3}) {
        GlyphFileStream stream(FontContents({GlyphRecord(u'A'), GlyphRecord(u'V')}, {{0x00410056, -2}}));
        stream.SetSize(cut);
        const auto font = LoadFont(stream);
        EXPECT_EQ(font->kerning.count, 0) << cut;
        EXPECT_EQ(font->GetKerning(u'A', u'V'), 0) << cut;
        EXPECT_EQ(font->GetGlyph(u'V')->code, u'V') << cut;
    }
}

TEST(FontSW, CodesWithoutGlyphGiveTheEmptyGlyph)
{
    const auto font = LoadFont(FontContents({GlyphRecord(u'A'), GlyphRecord(u'C')}));
    const std::int32_t tableSize = font->glyphs.count;
    // The table is indexed by character code and reaches just past the highest one, so 'C' (67)
    // gives 68 slots.
    EXPECT_EQ(tableSize, u'C' + 1);
    // The codes cover a gap inside the table, slot 0, the first code past its end and the largest
    // 16-bit value.
    for (const char16_t code : {u'B', u'\0', u'D', u'\uFFFF'}) {
        const Glyph* glyph = font->GetGlyph(code);
        EXPECT_EQ(glyph, &font->emptyGlyph) << int(code);
        EXPECT_EQ(glyph->image, nullptr);
        EXPECT_EQ(glyph->code, 0);
        EXPECT_EQ(glyph->advance, 0);
        EXPECT_EQ(glyph->width, 0);
        EXPECT_EQ(glyph->marker, 1);
        EXPECT_EQ(glyph->fileWord, -1);
    }
    // Looking up a code past the end must not grow the table.
    EXPECT_EQ(font->glyphs.count, tableSize);
}

TEST(FontSW, LaterRecordsReplaceEarlierOnesAndCodeZeroStaysEmpty)
{
    // The record for code 0 carries an advance of 30 and a word of 5, so it would be noticed if it
    // replaced the empty glyph in slot 0.
    GlyphFileRecord zero = GlyphRecord(0, 30);
    zero.word = 5;
    const auto font = LoadFont(FontContents({GlyphRecord(u'A', 10), zero, GlyphRecord(u'A', 20)}));
    EXPECT_EQ(font->GetGlyph(u'A')->advance, 20);
    EXPECT_EQ(font->glyphs[0], &font->emptyGlyph);
    EXPECT_EQ(font->GetGlyph(0)->advance, 0);
    // The replaced glyphs are freed: the leak checker would report them.
}

TEST(FontSW, ForgedGlyphCountStopsAtTheEndOfTheFile)
{
    struct Case {
        std::int32_t count;
        bool glyphRead;
    };
    // A count far too large still reads the one record present, whereas a negative count reads
    // none.
    for (const Case c : {Case{0x7FFFFFFF, true}, Case{-1, false}}) {
        GlyphFileStream stream(FontContents({GlyphRecord(u'A')}));
        // Drops everything after the single record, so the end of the file is what stops the
        // loader.
        stream.SetSize(headerBytes + recordBytes);
        Patch(stream, offsetof(GlyphFileHeader, glyphCount), c.count);
        const auto start = std::chrono::steady_clock::now();
        const auto font = LoadFont(stream);
        // The time limit catches a loader that keeps counting towards 0x7FFFFFFF after the data
        // has run out.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.count;
        EXPECT_EQ(font->GetGlyph(u'A') != &font->emptyGlyph, c.glyphRead) << c.count;
        EXPECT_EQ(font->glyphs.count, c.glyphRead ? u'A' + 1 : 1) << c.count;
    }
}

TEST(FontSW, ForgedPairCountStopsAtTheEndOfTheFile)
{
    GlyphFileStream stream(FontContents({GlyphRecord(u'A')}, {{0x00410056, -2}}));
    // Unlike a glyph count of -1, a pair count of -1 does not mean nothing is read: pairs are
    // taken until the file ends, here after one.
    Patch(stream, headerBytes + recordBytes, -1);
    const auto font = LoadFont(stream);
    EXPECT_EQ(font->kerning.count, 1);
    EXPECT_EQ(font->GetKerning(u'A', u'V'), -2);
}

} // namespace
