/*
 * Tests how text is split into lines and measured. A fixture supplies fonts with known advances,
 * and a TextFormat combines the font, box, flags, spacing, mask and filter with the text to
 * produce lines given by start, length and number. Some settings show up in the lines only at the
 * next layout, so the order of the setters matters. The remaining tests cover defaults, filtered
 * text, the text of single lines, and advances along an angle.
 */
#include "Strevan/Graphics/textformat.h"

#include "fontfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

// Stands outside the unnamed namespace, next to TextLine's own scope, so that the vector
// comparison finds it by argument-dependent lookup.
bool operator==(const TextLine& a, const TextLine& b)
{
    return a.start == b.start && a.length == b.length && a.lineNumber == b.lineNumber;
}

// GoogleTest finds this the same way and uses it to print readable lines when a comparison fails.
void PrintTo(const TextLine& line, std::ostream* out)
{
    *out << "(" << line.start << ", " << line.length << ", #" << line.lineNumber << ")";
}

namespace {

// Letters, space, hyphen, ideographs and Hangul advance 10, the mask '*' 20; two kerned
// pairs. The line and paragraph separators have glyphs only when asked for.
std::unique_ptr<Font8> LayoutFont(bool separatorGlyphs)
{
    std::vector<GlyphFileRecord> glyphs;
    for (char16_t c = u'a'; c <= u'z'; ++c)
        glyphs.push_back(GlyphRecord(c));
    // U+00E9 is left out on purpose of the cases below, which need a character without a glyph.
    for (const char16_t c : {u' ', u'-', u'\u65E5', u'\u672C', u'\u8A9E', u'\u3002', u'\u300C', u'\uD55C', u'\uAD6D'})
        glyphs.push_back(GlyphRecord(c));
    glyphs.push_back(GlyphRecord(u'*', 20));
    if (separatorGlyphs) {
        glyphs.push_back(GlyphRecord(u'\u2028'));
        glyphs.push_back(GlyphRecord(u'\u2029'));
    }
    // The fractions are chosen around one half: two pairs take off 4.5 or 4.6, which decides the
    // rounding of a width of 50.
    return LoadFont(FontContents(glyphs, {{KerningKey(u'x', u'y'), -2.25f}, {KerningKey(u'p', u'q'), -2.3f}}));
}

// Each test gets new fonts and a new format. The format is declared last and so destroyed first,
// while the fonts it was given still exist.
class TextFormatTest : public testing::Test {
protected:
    std::unique_ptr<Font8> font = LayoutFont(false);
    std::unique_ptr<Font8> separatorFont = LayoutFont(true);
    TextFormat format;

    std::vector<TextLine> Lines() const
    {
        std::vector<TextLine> lines;
        for (std::int32_t i = 0; i < format.GetLineCount(); ++i)
            lines.push_back(format.GetLine(i));
        return lines;
    }
};

// The defaults describe plain multi-line text, so a case names only what it changes. A spaceWidth
// of -1 keeps the advance of the space glyph, and a mask of 0 means no mask.
struct LayoutCase {
    const char* name;
    std::u16string text;
    std::int32_t width;
    std::vector<TextLine> expected;
    std::uint32_t flags = textMultiLine;
    float letterSpacing = 0;
    float spaceWidth = -1;
    char16_t mask = 0;
    bool separatorGlyphs = false;
};

TEST_F(TextFormatTest, Layout)
{
    // Expected lines are start, length and number. For "ab ab" in a box of 45, the full 50 does
    // not fit, so the lines are {0, 2} and {3, 2}; the space at index 2 belongs to neither. With x
    // and y kerned the width is 50 - 4.5 = 45.5, rounded to 46, which wraps; with p and q it is
    // 45.4, rounded to 45, which fits.
    const LayoutCase cases[] = {
        {"box narrower than a letter", u"a b", 5, {{0, 1, 0}, {2, 1, 1}}},
        {"line feed", u"abc\ndef", 30, {{0, 3, 0}, {4, 3, 1}}},
        {"line feed, wide box", u"abc\ndef", 1000, {{0, 3, 0}, {4, 3, 1}}},
        {"trailing line feed", u"abc\n", 1000, {{0, 3, 0}}},
        {"single line: line feed is white space", u"abc\ndef", 30, {{0, 7, 0}}, textAlignLeft},
        {"single line: no wrap", u"aaaa bbbb", 50, {{0, 9, 0}}, textAlignLeft},
        {"paragraph separator with a glyph", u"ab\u2029cd", 1000, {{0, 2, 0}, {2, 0, 1}, {2, 3, 2}}, textMultiLine,
         0, -1, 0, true},
        {"paragraph separator without a glyph", u"ab\u2029cd", 1000, {{0, 5, 0}}},
        {"line separator with a glyph", u"ab\u2028cd", 1000, {{0, 2, 0}, {2, 3, 1}}, textMultiLine, 0, -1, 0, true},
        {"ideographs wrap anywhere", u"\u65E5\u672C\u8A9E\u65E5\u672C\u8A9E", 35, {{0, 3, 0}, {3, 3, 1}}},
        {"never before the full stop", u"\u65E5\u672C\u3002\u8A9E", 25, {{0, 1, 0}, {1, 2, 1}, {3, 1, 2}}},
        {"never after the corner bracket", u"\u65E5\u300C\u672C\u8A9E", 25, {{0, 1, 0}, {1, 2, 1}, {3, 1, 2}}},
        {"Hangul at spaces", u"\uD55C\uAD6D \uD55C\uAD6D", 25, {{0, 2, 0}, {3, 2, 1}}},
        {"Hangul not between syllables", u"\uD55C\uAD6D\uD55C\uAD6D", 25, {{0, 4, 0}}},
        {"after the hyphen", u"ab-cd", 35, {{0, 3, 0}, {3, 2, 1}}},
        {"glyphless at the line start", u"\u00E9ab", 1000, {{1, 2, 0}}},
        {"glyphless takes no room", u"a\u00E9\u00E9\u00E9b", 25, {{0, 5, 0}}, textMultiLine, 5},
        {"no kerning", u"ab ab", 45, {{0, 2, 0}, {3, 2, 1}}},
        {"kerning to 45.5 rounds up and wraps", u"xy xy", 45, {{0, 2, 0}, {3, 2, 1}}},
        {"kerning to 45.4 rounds down and fits", u"pq pq", 45, {{0, 5, 0}}},
        {"space width", u"ab ab", 45, {{0, 5, 0}}, textMultiLine, 0, 5},
        {"letter spacing", u"ab ab", 65, {{0, 2, 0}, {3, 2, 1}}, textMultiLine, 5},
        {"no letter spacing after the last character: 5 x 10 + 4 x 5 fits 70", u"ab ab", 70, {{0, 5, 0}},
         textMultiLine, 5},
        {"unmasked", u"ab ab", 65, {{0, 5, 0}}},
        {"the mask measures its glyph", u"ab ab", 65, {{0, 2, 0}, {3, 2, 1}}, textMultiLine, 0, -1, u'*'},
        {"a mask without glyph shows nothing", u"ab ab", 70, {}, textMultiLine, 0, -1, u'\u00E9'},
        {"trailing spaces never wrap", u"ab    ", 25, {{0, 6, 0}}},
        {"a long word is not split", u"a bcdefg", 25, {{0, 1, 0}, {2, 6, 1}}},
        {"leading spaces are skipped", u"  ab", 1000, {{2, 2, 0}}},
        {"empty", u"", 1000, {}},
    };
    // One format serves all the cases, so every setting is applied again each time, or a mask or
    // spacing would leak into the next case. SetText comes last because a new mask waits for the
    // next layout.
    for (const LayoutCase& c : cases) {
        format.SetFont(c.separatorGlyphs ? separatorFont.get() : font.get());
        format.SetRect(100, 20, c.width, 50);
        format.SetFlags(c.flags);
        format.SetLetterSpacing(c.letterSpacing);
        format.SetSpaceWidth(c.spaceWidth);
        format.SetMaskChar(c.mask != 0, c.mask);
        format.SetText(c.text.c_str());
        EXPECT_EQ(Lines(), c.expected) << c.name;
    }
}

TEST_F(TextFormatTest, SetFlagsMakesJustifiedTextLeftAligned)
{
    // When bit 0x40 is set, the bits 0x02 and 0x04 are dropped and 0x01 is set: 0x46 becomes 0x41.
    // Bit 0x80 is kept, and values without 0x40 pass unchanged.
    const std::uint32_t cases[][2] = {{0x46, 0x41}, {0x40, 0x41}, {0xC2, 0xC1}, {0x06, 0x06}, {0x80, 0x80}};
    for (const auto& c : cases) {
        format.SetFlags(c[0]);
        EXPECT_EQ(format.flags, c[1]) << std::hex << c[0];
    }
}

TEST_F(TextFormatTest, Defaults)
{
    std::int32_t x, y, width, height;
    format.GetRect(x, y, width, height);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, 1);
    EXPECT_EQ(format.flags, 9u);
    EXPECT_EQ(format.spaceWidth, -1);
    EXPECT_EQ(format.GetFont(), nullptr);
    // Without a font there is nothing to measure with, so setting text yields no lines and a glyph
    // lookup returns null.
    format.SetText(u"no font, no lines");
    EXPECT_EQ(format.GetLineCount(), 0);
    EXPECT_EQ(format.GetGlyph(u'a'), nullptr);
}

TEST_F(TextFormatTest, MaskAndLineSpacingWaitForTheNextLayout)
{
    format.SetFont(font.get());
    format.SetRect(0, 0, 70, 50);
    format.SetFlags(textMultiLine);
    format.SetText(u"ab ab");
    ASSERT_EQ(format.GetLineCount(), 1);

    format.SetMaskChar(true, u'*');
    format.SetLineSpacing(4);
    // The lines are still the old ones, but glyph lookups and the line height already use the new
    // settings.
    EXPECT_EQ(format.GetLineCount(), 1);
    EXPECT_EQ(format.GetGlyph(u'a')->code, u'*');
    EXPECT_EQ(format.GetLineHeight(), 18 + 4);

    // Setting the same rectangle is enough to lay the text out again. Masked letters advance 20,
    // so the two words alone need 80 and no longer fit in 70.
    format.SetRect(0, 0, 70, 50);
    EXPECT_EQ(format.GetLineCount(), 2);
    // Switching the mask off ignores the character passed and stores 0.
    format.SetMaskChar(false, u'*');
    EXPECT_EQ(format.maskCharacter, 0);
    EXPECT_EQ(format.GetGlyph(u'a')->code, u'a');
}

TEST_F(TextFormatTest, Filters)
{
    struct Case {
        bool keep;
        const char16_t* characters;
        const char16_t* text;
        const char16_t* expected;
    };
    // With keep set, only the listed characters stay; otherwise they are the ones removed. An
    // empty list therefore deletes everything in the first mode and nothing in the second.
    const Case cases[] = {
        {true, u"ab", u"xa by a", u"aba"},
        {false, u" -", u"a-b c", u"abc"},
        {true, u"", u"abc", u""},
        {false, u"", u"abc", u"abc"},
        {true, u"a", u"", u""},
    };
    format.SetFont(font.get());
    format.SetRect(0, 0, 1000, 50);
    for (const Case& c : cases) {
        // The filter is set before the text because it is applied to the text that SetText
        // receives.
        format.SetFilter(c.keep, c.characters);
        format.SetText(c.text);
        EXPECT_TRUE(format.GetText().Equals(c.expected)) << c.keep << " " << std::u16string(c.text).size();
        // The box is wide enough for one line, and text filtered down to nothing has none.
        EXPECT_EQ(format.GetLineCount(), c.expected[0] ? 1 : 0);
    }
}

TEST_F(TextFormatTest, LineTexts)
{
    format.SetFont(separatorFont.get());
    format.SetRect(0, 0, 1000, 50);
    format.SetFlags(textMultiLine);
    format.SetText(u"ab\u2029cd");
    ASSERT_EQ(format.GetLineCount(), 3);
    // The separator opens the third line instead of ending the first, with an empty line in
    // between, so the three texts joined give back the original.
    EXPECT_TRUE(format.GetLineText(0).Equals(u"ab"));
    EXPECT_TRUE(format.GetLineText(1).Equals(u""));
    EXPECT_TRUE(format.GetLineText(2).Equals(u"\u2029cd"));
}

TEST_F(TextFormatTest, SpacingAndAdvances)
{
    // Without a font the spacings are the format's own values; once a font is set, its values are
    // added: 1.5 + 2 = 3.5 and 20 + 3 = 23.
    EXPECT_EQ(format.GetCharSpacing(), 0);
    format.SetLetterSpacing(2);
    format.SetLineSpacing(3);
    EXPECT_EQ(format.GetCharSpacing(), 2);
    EXPECT_EQ(format.GetLineHeight(), 3);

    font->SetSpacing(1.5f, 20);
    format.SetFont(font.get());
    EXPECT_EQ(format.GetCharSpacing(), 3.5f);
    EXPECT_EQ(format.GetLineHeight(), 23);

    const Glyph* letter = format.GetGlyph(u'a');
    const Glyph* space = format.GetGlyph(u' ');
    EXPECT_EQ(format.GetGlyphAdvanceX(space), 10);
    format.SetSpaceWidth(6);
    // The set width replaces the advance of the space glyph, 10, and leaves letters alone.
    EXPECT_EQ(format.GetGlyphAdvanceX(space), 6);
    EXPECT_EQ(format.GetGlyphAdvanceX(letter), 10);
    EXPECT_EQ(format.GetGlyphAdvanceY(letter), 0);

    // At 30 degrees the advance splits into its cosine along x and its negated sine along y: a
    // letter of 10 gives about 8.66 and -5, and the space, now 6 wide, gives -3.
    format.angle = std::numbers::pi_v<float> / 6;
    EXPECT_NEAR(format.GetGlyphAdvanceX(letter), 10 * std::sqrt(3.0f) / 2, 1e-5);
    EXPECT_NEAR(format.GetGlyphAdvanceY(letter), -5, 1e-5);
    EXPECT_NEAR(format.GetGlyphAdvanceY(space), -3, 1e-5);
}

} // namespace
