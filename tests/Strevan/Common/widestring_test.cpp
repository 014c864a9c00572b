/*
 * Checks the growable 16-bit string: how it reserves room, copies, searches, cuts, trims, compares
 * and formats. Its state is data, count and capacity, and the tests read these fields directly.
 * The rule behind them is that data[count] is a terminator and that capacity includes its place,
 * even for an empty string. The last test makes chosen allocations fail and expects the process to
 * end with a report of the place.
 */
#include "Strevan/Common/widestring.h"

#include "support/allocationhook.h"
#include "support/raisefilter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

std::u16string WideText(const WideString& s) { return std::u16string(s.data, static_cast<std::size_t>(s.count)); }

void ExpectTerminated(const WideString& s)
{
    ASSERT_GE(s.capacity, s.count + 1);
    EXPECT_EQ(s.data[s.count], 0);
}

TEST(WideString, EmptyStringOwnsATerminator)
{
    WideString fresh;
    EXPECT_EQ(fresh.count, 0);
    // The one place is the terminator's, so data can be read even before text is assigned.
    EXPECT_EQ(fresh.capacity, 1);
    EXPECT_EQ(fresh.growStep, 0);
    EXPECT_EQ(fresh.data[0], 0);

    WideString fromNull(nullptr);
    EXPECT_EQ(fromNull.count, 0);
    EXPECT_EQ(fromNull.capacity, 1);

    WideString reassigned(u"text");
    reassigned.Assign(static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(reassigned.count, 0);
    ExpectTerminated(reassigned);
}

TEST(WideString, ReservationsAreExactAndOnlyPushBackSteps)
{
    WideString s;
    s.Append(u"abc");
    // Three units and the terminator; adding two more gives exactly 6.
    EXPECT_EQ(s.capacity, 4);
    s.Append(WideString(u"de"));
    EXPECT_EQ(s.capacity, 6);
    EXPECT_EQ(WideText(s), u"abcde");

    WideString pushed;
    // Collected in a string so that all five values compare at once. PushBack doubles a full
    // buffer: "ab" needs 3 places and gets 4, "abcd" needs 5 and gets 8.
    std::u16string capacities;
    for (char16_t c = 'a'; c <= 'e'; ++c) {
        pushed.PushBack(c);
        capacities.push_back(static_cast<char16_t>(pushed.capacity));
        ExpectTerminated(pushed);
    }
    EXPECT_EQ(capacities, (std::u16string{2, 4, 4, 8, 8}));
    EXPECT_EQ(WideText(pushed), u"abcde");
}

TEST(WideString, CopyTakesTheTextWithExactRoom)
{
    WideString roomy;
    // The spare room belongs to roomy alone: the copy gets 3 + 1 places.
    roomy.Reserve(100);
    roomy.Assign(u"abc");
    WideString copy(roomy);
    EXPECT_EQ(copy.capacity, 4);
    EXPECT_EQ(WideText(copy), u"abc");
    copy.PushBack('d');
    EXPECT_EQ(WideText(roomy), u"abc");

    WideString target(u"longer text");
    target = roomy;
    EXPECT_EQ(WideText(target), u"abc");
    // Assigning a string to itself must not lose the text.
    target.Assign(target);
    EXPECT_EQ(WideText(target), u"abc");
}

TEST(WideString, AssignRangeOfNothingKeepsTheText)
{
    WideString s(u"kept");
    // A length of zero or less leaves the text alone, unlike Assign with null, which empties it.
    s.AssignRange(u"xyz", 0);
    EXPECT_EQ(WideText(s), u"kept");
    s.AssignRange(u"xyz", -3);
    EXPECT_EQ(WideText(s), u"kept");
    s.AssignRange(u"xyz", 2);
    EXPECT_EQ(WideText(s), u"xy");
    ExpectTerminated(s);
}

TEST(WideString, AssignFromInsideItself)
{
    WideString s(u"abcdef");
    // The source lies in the string's own buffer, so the text must survive until it is copied. The
    // second call takes two units from index 1 of "cdef".
    s.Assign(s.data + 2);
    EXPECT_EQ(WideText(s), u"cdef");
    s.AssignRange(s.data + 1, 2);
    EXPECT_EQ(WideText(s), u"de");
}

struct FindCase {
    const char16_t* text;
    std::int32_t start;
    const char16_t* pattern;
    std::int32_t expected;
};

TEST(WideString, Find)
{
    // In "--->" the match begun at 0 fails on its third unit, and the search must go on from 1,
    // not from behind the failed part. "aab" checks the same. An empty or null pattern is never
    // found.
    const FindCase cases[] = {
        {u"--->", 0, u"-->", 1},
        {u"aab", 0, u"ab", 1},
        {u"abcabc", 1, u"abc", 3},
        {u"abcabc", 0, u"abc", 0},
        {u"abc", 3, u"c", -1}, // start = count
        {u"abc", 2, u"c", 2},
        {u"abc", 0, u"abcd", -1},
        {u"abc", 0, u"", -1},
        {u"abc", 0, nullptr, -1},
        {u"", 0, u"a", -1},
        {u"abc", 0, u"x", -1},
        {u"ABC", 0, u"abc", -1},
    };
    for (const FindCase& c : cases)
        EXPECT_EQ(WideString(c.text).Find(c.start, c.pattern), c.expected)
            << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
}

TEST(WideString, MidAndExtractClampToTheText)
{
    const WideString seven(u"abcdefg");
    // Only two units remain from index 5, so the length is cut from 10 to 2.
    const WideString tail = seven.Mid(5, 10);
    EXPECT_EQ(WideText(tail), u"fg");
    EXPECT_EQ(tail.capacity, 3);
    const WideString beyond = seven.Mid(9, 1);
    EXPECT_EQ(beyond.count, 0);
    EXPECT_EQ(beyond.capacity, 1);
    EXPECT_EQ(WideText(seven.Mid(1, 3)), u"bcd");

    WideString s(u"abcdefg");
    // Extract returns the range and also removes it, closing the gap: "abcdefg" becomes "abfg".
    EXPECT_EQ(WideText(s.Extract(2, 3)), u"cde");
    EXPECT_EQ(WideText(s), u"abfg");
    ExpectTerminated(s);
    EXPECT_EQ(WideText(s.Extract(3, 10)), u"g");
    EXPECT_EQ(WideText(s), u"abf");
    EXPECT_EQ(s.Extract(8, 1).count, 0);
    EXPECT_EQ(WideText(s), u"abf");
}

TEST(WideString, Insert)
{
    WideString s(u"ad");
    EXPECT_EQ(s.Insert(1, u"bc"), 4);
    EXPECT_EQ(WideText(s), u"abcd");
    // A position past the end appends.
    EXPECT_EQ(s.Insert(99, u"ef"), 6);
    EXPECT_EQ(WideText(s), u"abcdef");
    EXPECT_EQ(s.Insert(0, u">"), 7);
    EXPECT_EQ(WideText(s), u">abcdef");
    EXPECT_EQ(s.Insert(2, u""), 7);
    EXPECT_EQ(s.Insert(2, nullptr), 7);
    EXPECT_EQ(WideText(s), u">abcdef");
    // Seven units and the terminator: the insertions reserve exactly too.
    EXPECT_EQ(s.capacity, 8);
    ExpectTerminated(s);
}

TEST(WideString, TrimsRemoveExactlyTheWhiteSpaceUnits)
{
    // The no-break space U+00A0 placed inside is not among the trimmed units, so it stops the trim
    // at both ends.
    const std::u16string white = u"\t\n\v\f\r \u3000";
    WideString s((white + u"\u00A0x y\u00A0" + white).c_str());
    s.TrimLeft();
    EXPECT_EQ(WideText(s), u"\u00A0x y\u00A0" + white);
    s.TrimRight();
    EXPECT_EQ(WideText(s), u"\u00A0x y\u00A0");
    ExpectTerminated(s);

    // Units 8 and 14 lie just outside the trimmed range 9 to 13.
    for (char16_t unit : {char16_t(8), char16_t(14), char16_t(0x85), char16_t(0x2000), char16_t(0xFEFF)}) {
        const std::u16string kept{unit, u'x', unit};
        WideString other(kept.c_str());
        other.TrimLeft();
        other.TrimRight();
        EXPECT_EQ(WideText(other), kept) << int(unit);
    }

    WideString allWhite(white.c_str());
    allWhite.TrimRight();
    EXPECT_EQ(allWhite.count, 0);
    ExpectTerminated(allWhite);
    WideString allWhiteLeft(white.c_str());
    allWhiteLeft.TrimLeft();
    EXPECT_EQ(allWhiteLeft.count, 0);
    WideString empty;
    empty.TrimLeft();
    empty.TrimRight();
    EXPECT_EQ(empty.count, 0);
}

TEST(WideString, ToLowerChangesOnlyAToZ)
{
    // '@' and '[' are the neighbours of A to Z, '`' and '{' those of a to z. The letters outside
    // ASCII stay as they are.
    WideString s(u"\u00C0B@AZ[`az{\u00DE\u0410");
    s.ToLower();
    EXPECT_EQ(WideText(s), u"\u00C0b@az[`az{\u00DE\u0410");
}

TEST(WideString, EqualsIsExactAndCaseSensitive)
{
    const WideString abc(u"abc");
    EXPECT_TRUE(abc.Equals(WideString(u"abc")));
    EXPECT_TRUE(abc.Equals(u"abc"));
    EXPECT_FALSE(abc.Equals(u"abcd"));
    EXPECT_FALSE(abc.Equals(WideString(u"ab")));
    EXPECT_FALSE(abc.Equals(u"ABC"));
    EXPECT_TRUE(WideString().Equals(u""));
    WideString withZero;
    // The count covers the inner zero, so a comparison that stopped there would wrongly find the
    // texts equal.
    withZero.AssignRange(u"ab\0c", 4);
    EXPECT_FALSE(withZero.Equals(u"ab"));
}

TEST(WideString, FormatUsesTheWideEngine)
{
    WideString s;
    s.Format(u"%ls=%d %s %03u %X", u"wide", -7, "narrow", 5u, 0xBEEFu);
    EXPECT_EQ(WideText(s), u"wide=-7 narrow 005 BEEF");
    // Format reserves its fixed room first, whatever the length of the result, here 23 units.
    EXPECT_EQ(s.capacity, 1025);
}

TEST(WideString, FormatBeyondItsBoundLeavesTheStringEmpty)
{
    const std::u16string fits(1023, u'x');
    const std::u16string tooLong(1024, u'x');
    WideString s(u"old");
    s.Format(u"%ls", fits.c_str());
    EXPECT_EQ(s.count, 1023);
    s.Format(u"%ls", tooLong.c_str());
    EXPECT_EQ(s.count, 0);
    ExpectTerminated(s);

    WideString roomy;
    roomy.Reserve(2048);
    // A larger reservation raises the limit: 2046 units fit after Reserve(2048), 2047 do not.
    roomy.Format(u"%ls", std::u16string(2046, u'y').c_str());
    EXPECT_EQ(roomy.count, 2046);
    roomy.Format(u"%ls", std::u16string(2047, u'y').c_str());
    EXPECT_EQ(roomy.count, 0);

    s.Format(u"%q");
    EXPECT_EQ(s.count, 0);
}

struct AllocationFailure {
    const char* name;
    // Number of the allocation that is made to fail, counted from 1.
    long failingCall;
    std::function<void()> action;
    const char* expected;
};

TEST(WideString, AllocationFailureRaises)
{
    // An empty string already allocates its terminator, so call 1 is the constructor's and call 2
    // comes from the operation under test. Format fails at the same place as Append, since both
    // reserve before writing.
    const AllocationFailure cases[] = {
        {"construction", 1, [] { WideString s; }, "Could not allocate memory. @ Source/Strevan/Common/mempodpool:83"},
        {"reservation", 2, [] { WideString s; s.Append(u"abc"); }, "mempodpool:239"},
        {"growth step", 2, [] { WideString s; s.PushBack('a'); }, "mempodpool:226"},
        {"format", 2, [] { WideString s; s.Format(u"x"); }, "mempodpool:239"},
    };
    for (const AllocationFailure& c : cases) {
        SCOPED_TRACE(c.name);
        // The action runs in a child process, so neither the filter nor the failing allocation
        // reaches the other tests. The expected text is matched against what the child writes to
        // stderr.
        EXPECT_EXIT(
            {
                SetUnhandledExceptionFilter(PrintRaisedRecordAndExit);
                ScopedAllocationHook hook(c.failingCall);
                c.action();
            },
            testing::ExitedWithCode(raisedExitCode), c.expected);
    }
}

} // namespace
