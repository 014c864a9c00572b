/*
 * Checks two conversions into buffers the caller supplies: bytes to hexadecimal digits, and
 * seconds to a clock-like text with selectable parts. Tables give the expected text for each
 * choice of parts and for shrinking buffers. Marker characters show whether a write went too far.
 */
#include "Strevan/Common/numbertext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

TEST(BytesToHex, UpperCaseHighNibbleFirst)
{
    const std::uint8_t bytes[] = {0x0F, 0xA0, 0x00, 0xFF};
    // Room for eight digits and the terminator; the x's show that a shorter result is ended
    // properly.
    char text[9] = "xxxxxxxx";
    BytesToHex(bytes, 2, text);
    EXPECT_STREQ(text, "0FA0");
    BytesToHex(bytes, 4, text);
    EXPECT_STREQ(text, "0FA000FF");
    BytesToHex(bytes, 0, text);
    EXPECT_STREQ(text, "");
}

TEST(FormatDuration, PartsAskedFor)
{
    struct Case {
        bool hours, minutes, seconds, hundredths;
        float s;
        const char16_t* text;
    };
    // The first part shown has no leading zero and later ones take two digits. Parts not asked for
    // are dropped, not folded into the next: 3725.5 is 1:02:05.5 and gives "2:05" without hours.
    // That row also shows seconds cut rather than rounded when hundredths are off, while 119.999
    // with hundredths carries up to "2:00.00".
    const Case cases[] = {
        {true, true, true, true, 3725.25f, u"1:02:05.25"},
        {false, false, true, true, 5.5f, u"5.50"},
        {false, false, true, true, 1.29f, u"1.29"},
        {false, false, true, true, 59.996f, u"0.00"}, // rounds up to a minute, which is not asked for
        {false, false, false, true, 0.05f, u"0.05"},
        {false, false, false, true, 0.5f, u"0.50"},
        {false, true, true, false, 3725.5f, u"2:05"},
        {false, true, true, true, 119.999f, u"2:00.00"},
        {true, true, false, false, 36000, u"10:00"},
        {true, false, false, true, 3600.07f, u"1.07"},
        {false, false, false, false, 12, u""},
    };
    for (const Case& c : cases) {
        char16_t text[32];
        EXPECT_EQ(FormatDuration(c.hours, c.minutes, c.seconds, c.hundredths, c.s, text, 32), text);
        EXPECT_EQ(std::u16string(text), c.text) << c.s;
    }
}

TEST(FormatDuration, SmallCapacityKeepsWholePartsOnly)
{
    struct Case {
        int capacity;
        const char16_t* text;
    };
    // The full text has 10 characters and needs 11 with its terminator. At 10 the whole ".25"
    // goes, and at 4 there is no room for ":02".
    const Case cases[] = {{11, u"1:02:05.25"}, {10, u"1:02:05"}, {5, u"1:02"}, {4, u"1"}, {2, u"1"}, {1, u""}};
    for (const Case& c : cases) {
        char16_t text[16];
        std::fill(std::begin(text), std::end(text), u'#');
        FormatDuration(true, true, true, true, 3725.25f, text, c.capacity);
        EXPECT_EQ(std::u16string(text), c.text) << c.capacity;
        EXPECT_EQ(text[c.capacity], u'#') << "wrote past the capacity " << c.capacity;
    }

    char16_t untouched[2] = {u'#', 0};
    FormatDuration(true, true, true, true, 1, untouched, 0);
    EXPECT_EQ(untouched[0], u'#');
}

} // namespace
