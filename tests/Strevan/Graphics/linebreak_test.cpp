/*
 * Checks the rules that decide where text may wrap. Two character tables forbid a line to start or
 * end with certain characters, a range test picks out the ideographs that allow a break on either
 * side, and CanBreak combines these with spaces and hyphens. The table rules win over the others.
 */
#include "Strevan/Graphics/linebreak.h"

#include <gtest/gtest.h>

namespace {

TEST(LineBreak, TablesHoldTheirCharactersOnly)
{
    int startCount = 0, endCount = 0;
    // The counter is wider than 16 bits because a char16_t would wrap from 0xFFFF to 0 and the
    // loop would never end.
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        startCount += CannotStartLine(static_cast<char16_t>(c));
        endCount += CannotEndLine(static_cast<char16_t>(c));
    }
    // The totals catch a character added or lost anywhere in the tables, which the samples below
    // would miss.
    EXPECT_EQ(startCount, 80);
    EXPECT_EQ(endCount, 26);
    for (const char16_t c : {u'!', u'\u3002', u'\u30FC', u'\uFFE0', u'\u00B0'})
        EXPECT_TRUE(CannotStartLine(c)) << int(c);
    for (const char16_t c : {u'(', u'\u300C', u'\uFFE6', u'\u2018', u'$'})
        EXPECT_TRUE(CannotEndLine(c)) << int(c);
    EXPECT_FALSE(CannotStartLine(u'a'));
    EXPECT_FALSE(CannotEndLine(u')'));
}

TEST(LineBreak, IdeographRanges)
{
    struct Case {
        char16_t c;
        bool breaking;
    };
    // The values sit on both sides of the range edges. Hangul is left out: U+AC00 to U+D7A3 gives
    // false, and U+D7A4 just after it gives true again.
    const Case cases[] = {
        {u'\u2FFF', false}, {u'\u3000', true},  {u'\u65E5', true},  {u'\u30A2', true},  {u'\u1100', false},
        {u'\u11FF', false}, {u'\u3130', false}, {u'\u318F', false}, {u'\u3190', true},  {u'\uAC00', false},
        {u'\uD7A3', false}, {u'\uD7A4', true},  {u'\uD7AF', true},  {u'\uD7B0', false}, {u'\uF900', true},
        {u'\uFAFF', true},  {u'\uFB00', false}, {u'\uFF00', true},  {u'\uFFDC', true},  {u'\uFFDD', false},
        {u'a', false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsBreakingIdeograph(c.c), c.breaking) << std::hex << int(c.c);
}

TEST(LineBreak, CanBreak)
{
    struct Case {
        // The character after the possible break comes first, the one before it second, as in the
        // call to CanBreak.
        char16_t next, previous;
        bool can;
    };
    const Case cases[] = {
        {u' ', u'a', true},            // before white space
        {u'b', u'a', false},           // inside a word
        {u'b', u'-', true},            // after a hyphen
        {u'-', u'b', false},           // never before it
        {u'\u672C', u'\u65E5', true},  // between ideographs
        {u'a', u'\u65E5', true},       // after an ideograph
        {u'\u65E5', u'a', true},       // before one
        {u'\u3002', u'\u65E5', false}, // ideographic full stop never starts a line
        {u'\u65E5', u'\u300C', false}, // left corner bracket never ends one
        {u' ', u'(', false},           // even before white space
        {u'\uAD6D', u'\uD55C', false}, // Hangul only at spaces
        {u' ', u'\uD55C', true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanBreak(c.next, c.previous), c.can) << std::hex << int(c.next) << " after " << int(c.previous);
}

} // namespace
