/*
 * Checks the printf-like formatter that writes 16-bit text into a buffer of given capacity. It
 * returns the number of units written without the terminator, or -1 when the result does not fit
 * or the format is malformed. The Format helper turns that result into a string for the conversion
 * table, while the other tests call FormatWide directly to inspect the buffer.
 */
#include "Strevan/Common/wideformat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string Format(const char16_t* format, ...)
{
    char16_t buffer[256];
    va_list arguments;
    va_start(arguments, format);
    const int n = FormatWideV(buffer, 256, format, arguments);
    va_end(arguments);
    // The marker keeps a failure apart from a valid empty result.
    return n < 0 ? u"<overflow>" : std::u16string(buffer, static_cast<std::size_t>(n));
}

TEST(FormatWide, Conversions)
{
    EXPECT_EQ(Format(u"%ls|%ls", u"\u4E2D", u"caf\u00E9"), u"\u4E2D|caf\u00E9");
    EXPECT_EQ(Format(u"%03d", 7), u"007");
    EXPECT_EQ(Format(u"%08X", 0xBEEF), u"0000BEEF");
    EXPECT_EQ(Format(u"%02x", 10), u"0a");
    EXPECT_EQ(Format(u"%u", 0xFFFFFFFFu), u"4294967295");
    // %s takes single-byte text and widens each byte to the unit of the same value, while %ls
    // takes 16-bit text.
    EXPECT_EQ(Format(u"%s", "\xE9t\xE9"), u"\u00E9t\u00E9");
    EXPECT_EQ(Format(u"%-4d|%4d", -1, 23), u"-1  |  23");
    // The double nearest to 1.005 lies slightly below it, hence 1.00. 2.25 is exact, and the tie
    // goes to the even digit, 2.2.
    EXPECT_EQ(Format(u"%.2f %5.1f", 1.005, 2.25), u"1.00   2.2");
    EXPECT_EQ(Format(u"%c%c", u'\u00E9', u'x'), u"\u00E9x");
    EXPECT_EQ(Format(u"%5ls|%-5ls|%.2ls", u"ab", u"cd", u"efg"), u"   ab|cd   |ef");
    EXPECT_EQ(Format(u"%*d %lld %%", 3, 5, -9000000000LL), u"  5 -9000000000 %");
    EXPECT_EQ(Format(u"%ls", static_cast<const char16_t*>(nullptr)), u"(null)");
}

TEST(FormatWide, BoundIsCapacityLessTheTerminator)
{
    char16_t buffer[4];
    EXPECT_EQ(FormatWide(buffer, 4, u"%ls", u"abc"), 3);
    EXPECT_EQ(std::u16string(buffer), u"abc");
    // The result is cut to the three units that fit and is still terminated.
    EXPECT_EQ(FormatWide(buffer, 4, u"%ls", u"abcd"), -1);
    EXPECT_EQ(std::u16string(buffer), u"abc");
    EXPECT_EQ(FormatWide(buffer, 4, u"%d", 12345), -1);
}

TEST(FormatWide, NumbersThatFillTheBufferExactly)
{
    // Short numbers and those past the 128-byte scratch of the narrow printf.
    for (const int width : {5, 127, 128, 300}) {
        std::u16string buffer(static_cast<std::size_t>(width) + 1, u'#');
        EXPECT_EQ(FormatWide(buffer.data(), width + 1, u"%*d", width, -42), width) << width;
        // The last four units are the number and its terminator, which proves that the full width
        // was used.
        EXPECT_EQ(buffer.substr(static_cast<std::size_t>(width) - 3), std::u16string(u"-42") + u'\0') << width;
        EXPECT_EQ(buffer[0], u' ') << width;
        // One unit less leaves no room for the terminator: the call fails, but the buffer still
        // ends in one.
        EXPECT_EQ(FormatWide(buffer.data(), width, u"%*d", width, -42), -1) << width;
        EXPECT_EQ(buffer[static_cast<std::size_t>(width) - 1], u'\0') << width;
    }
}

TEST(FormatWide, ArgumentsMayLieInTheOutputBuffer)
{
    struct Case {
        const char16_t* format;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"<%ls>", u"<abc>"},
        {u"%ls%ls", u"abcabc"},
        {u"%5ls|%.1ls", u"  abc|a"},
    };
    for (const Case& c : cases) {
        char16_t buffer[32] = u"abc";
        const std::u16string expected = c.expected;
        EXPECT_EQ(FormatWide(buffer, 32, c.format, buffer, buffer), static_cast<int>(expected.size()));
        EXPECT_EQ(std::u16string(buffer), expected);
    }
    // Cut short: what fitted is still the text as it was before.
    char16_t buffer[5] = u"abc";
    // The x lands on the 'a' that the arguments still have to supply. Four units fit, so the
    // second %ls adds nothing.
    EXPECT_EQ(FormatWide(buffer, 5, u"x%ls%ls", buffer, buffer), -1);
    EXPECT_EQ(std::u16string(buffer), u"xabc");
}

TEST(FormatWide, MalformedConversionFails)
{
    char16_t buffer[16];
    EXPECT_EQ(FormatWide(buffer, 16, u"50%"), -1);
    EXPECT_EQ(FormatWide(buffer, 16, u"%q"), -1);
}

} // namespace
