/*
 * Checks the conversions between 16-bit and single-byte strings as a round trip: units 1 to 0xFF
 * become the byte of the same value and come back unchanged, replacing the target's old text. A
 * single unit above 0xFF empties the whole narrow result.
 */
#include "Strevan/Common/stringconversion.h"

#include <gtest/gtest.h>

namespace {

TEST(WideToNarrow, MapsEveryLatin1UnitToItsByteBothWays)
{
    WideString wide;
    // Unit 0 is left out, so unit i + 1 lies at index i.
    for (char16_t unit = 1; unit <= 0xFF; ++unit)
        wide.PushBack(unit);
    NarrowString narrow;
    WideToNarrow(wide, narrow);
    ASSERT_EQ(narrow.count, 0xFF);
    for (int i = 0; i < 0xFF; ++i)
        EXPECT_EQ(static_cast<unsigned char>(narrow.data[i]), i + 1);
    EXPECT_EQ(narrow.data[0xFF], 0);

    WideString back(u"previous text that is longer");
    NarrowToWide(narrow, back);
    EXPECT_TRUE(back.Equals(wide));
    EXPECT_EQ(back.data[back.count], 0);
}

TEST(WideToNarrow, AnyUnitAboveFFGivesTheEmptyTarget)
{
    NarrowString narrow("old");
    WideToNarrow(WideString(u"caf\u00E9"), narrow);
    EXPECT_TRUE(narrow.Equals("caf\xE9"));
    // The convertible "ab" before U+4E2D is not kept either.
    WideToNarrow(WideString(u"ab\u4E2D"), narrow);
    EXPECT_EQ(narrow.count, 0);
    EXPECT_EQ(narrow.data[0], 0);
    WideToNarrow(WideString(u"\u0100"), narrow);
    EXPECT_EQ(narrow.count, 0);
}

TEST(NarrowToWide, EmptySourceEmptiesTheTarget)
{
    WideString wide(u"old");
    NarrowToWide(NarrowString(), wide);
    EXPECT_EQ(wide.count, 0);
    EXPECT_EQ(wide.data[0], 0);
}

} // namespace
