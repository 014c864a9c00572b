/*
 * Checks that a text of one or two numbers becomes a range, and that random draws from a range
 * stay inside it, ends included.
 */
#include "Game/core/soundrange.h"

#include "Strevan/Common/rngtwister.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseSoundRange, Texts)
{
    struct Case {
        const char16_t* text;
        float minimum;
        float maximum;
    };
    // Spaces, tabs and hyphens separate numbers, and a third number is dropped. Null or a text of
    // separators alone yields this fallback, but letters are read as the number 0.
    const SoundRange fallback{1, 2};
    const Case cases[] = {
        {u"5-10", 5, 10},     {u"7", 7, 7},           {u"3 9", 3, 9},   {u"3\t9", 3, 9},
        {u" 2 -- 4 ", 2, 4},  {u"0.5-1.5", 0.5f, 1.5f}, {u"1-2-3", 1, 2}, {u"", 1, 2},
        {u"- \t", 1, 2},      {nullptr, 1, 2},        {u"abc", 0, 0},   {u"50-80", 50, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? std::u16string(c.text).size() : 0);
        const SoundRange range = ParseSoundRange(c.text, fallback);
        EXPECT_FLOAT_EQ(range.minimum, c.minimum);
        EXPECT_FLOAT_EQ(range.maximum, c.maximum);
    }
}

TEST(SoundRange, DrawsWithinItsEnds)
{
    globalRng.Seed(5);
    const SoundRange range{0.5f, 0.8f};
    for (int i = 0; i < 200; ++i) {
        const float value = range.Draw();
        EXPECT_GE(value, 0.5f);
        EXPECT_LE(value, 0.8f);
    }
}

} // namespace
