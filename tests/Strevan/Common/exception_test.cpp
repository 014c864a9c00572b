/*
 * Checks two ways of reporting errors: RaiseError, which ends the process, and ThrowFormatted with
 * its wide twin, which throw an Exception that a caller can catch. Tests of the first kind run the
 * failing code in a child process and match its exit and its output on stderr. With
 * PrintRaisedRecordAndExit as the filter, the raised record becomes a line of text and a known
 * exit code. Both ways must report the last error that was set before the failure.
 */
#include "Strevan/Common/exception.h"

#include "Port/w32/lasterror.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/mempodpool.h"
#include "support/allocationhook.h"
#include "support/raisefilter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

namespace {

// One allocation that is made to fail. The failing call is counted from 1, starting when the hook
// is armed, and the expected text is a regular expression, so a literal dot needs escaping.
struct RaiseSite {
    const char* name;
    std::function<void()> fail; // runs with the hook armed
    long failingCall;
    const char* expected;
};

// GoogleTest finds this by its name and prints the site's name in place of the object's raw bytes.
void PrintTo(const RaiseSite& site, std::ostream* out) { *out << site.name; }

class PoolAllocationFailure : public testing::TestWithParam<RaiseSite> {};

// The filter, the hook and the last error are set inside the child process, so they don't reach
// other tests. The unusual value 1234 shows that the failed allocation leaves the last error as it
// was.
TEST_P(PoolAllocationFailure, RaiseOutOfMemoryWithFileLineAndLastError)
{
    const RaiseSite& site = GetParam();
    EXPECT_EXIT(
        {
            SetUnhandledExceptionFilter(PrintRaisedRecordAndExit);
            ScopedAllocationHook hook(site.failingCall);
            SetLastError(1234);
            site.fail();
        },
        testing::ExitedWithCode(raisedExitCode), site.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sites, PoolAllocationFailure,
    testing::Values(
        RaiseSite{"PodConstruct", [] { MemPodPool<int> pool(4); }, 1,
                  "raised 0xE0000001 Could not allocate memory\\. @ Source/Strevan/Common/mempodpool:83 lasterror=1234"},
        RaiseSite{"PodGrow", [] { MemPodPool<int> pool; pool.PushBack(1); }, 1,
                  "Source/Strevan/Common/mempodpool:226 lasterror=1234"},
        RaiseSite{"PodReserve", [] { MemPodPool<int> pool; pool.Reserve(9); }, 1,
                  "Source/Strevan/Common/mempodpool:239 lasterror=1234"},
        RaiseSite{"FixedFirstBlock", [] { MemObjPoolFixed<int> pool; pool.Add(); }, 1,
                  "Source/Strevan/Common/memobjpoolfixed:214 lasterror=1234"},
        RaiseSite{"FixedFirstTable", [] { MemObjPoolFixed<int> pool; pool.Add(); }, 2,
                  "Source/Strevan/Common/memobjpoolfixed:218 lasterror=1234"},
        RaiseSite{"FixedFurtherBlock", [] { MemObjPoolFixed<int> pool; pool.Add(); pool.Add(); }, 3,
                  "Source/Strevan/Common/memobjpoolfixed:238 lasterror=1234"},
        RaiseSite{"FixedTableGrowth", [] { MemObjPoolFixed<int> pool; pool.Add(); pool.Add(); }, 4,
                  "Source/Strevan/Common/memobjpoolfixed:241 lasterror=1234"}),
    [](const testing::TestParamInfo<RaiseSite>& info) { return std::string(info.param.name); });

TEST(RaiseError, AssertionCodeReachesTheFilter)
{
    EXPECT_EXIT(
        {
            SetUnhandledExceptionFilter(PrintRaisedRecordAndExit);
            RaiseError("Window creation failed", "Source/Strevan/Win32/win32", 7, EXCEPTION_CODE_ASSERTION);
        },
        testing::ExitedWithCode(raisedExitCode), "raised 0xE0000002 Window creation failed @ Source/Strevan/Win32/win32:7");
}

TEST(RaiseError, WithoutFilterPrintsTheRecordAndAborts)
{
    EXPECT_DEATH(
        {
            SetUnhandledExceptionFilter(nullptr);
            SetLastError(5);
            RaiseError("Could not allocate memory.", "Source/Strevan/Common/mempodpool", 83);
        },
        "0xE0000001: Could not allocate memory\\. \\(last error 0x00000005\\)\nSource/Strevan/Common/mempodpool \\(83\\)");
}

// Were the exception caught, the child would leave with code 0, which EXPECT_DEATH counts as a
// failure.
TEST(RaiseError, CannotBeCaught)
{
    EXPECT_DEATH(
        {
            SetUnhandledExceptionFilter(nullptr);
            try {
                RaiseError("boom", "here", 1);
            } catch (...) {
                std::fputs("caught\n", stderr);
            }
            std::_Exit(0);
        },
        "boom");
}

// Returns a copy, which outlives the handler. If nothing is thrown, a default Exception comes back
// and the callers' comparisons fail.
Exception CatchNarrow(const std::string& text)
{
    try {
        ThrowFormatted("%s", text.c_str());
    } catch (const Exception& e) {
        return e;
    }
    return {};
}

Exception CatchWide(const std::u16string& text)
{
    try {
        ThrowFormattedW(u"%ls", text.c_str());
    } catch (const Exception& e) {
        return e;
    }
    return {};
}

TEST(ThrowFormatted, LongestMessageIsWholeAndOneMoreGivesTheFormat)
{
    SetLastError(42);
    // 2047 characters are the most that a message holds. One more isn't cut off: the bare format
    // becomes the message, thrown from another line, which the differing line numbers show.
    const std::string fits(2047, 'n');
    Exception e = CatchNarrow(fits);
    EXPECT_EQ(e.message, fits);
    EXPECT_EQ(e.line, 126);
    EXPECT_STREQ(e.sourceFile, "Source/Strevan/Common/debugprint");
    EXPECT_EQ(e.lastError, 42u);

    e = CatchNarrow(fits + "x");
    EXPECT_STREQ(e.message, "%s");
    EXPECT_EQ(e.line, 123);
}

TEST(ThrowFormattedW, LongestMessageIsWholeAndOneMoreGivesTheFormat)
{
    SetLastError(43);
    const std::u16string fits(2047, u'w');
    Exception e = CatchWide(fits);
    EXPECT_EQ(e.message, std::string(2047, 'w'));
    EXPECT_EQ(e.line, 152);
    EXPECT_EQ(e.lastError, 43u);

    e = CatchWide(fits + u"x");
    EXPECT_STREQ(e.message, "%ls");
    EXPECT_EQ(e.line, 146);
}

TEST(ThrowFormattedW, UnmappableUnitsBecomeQuestionMarks)
{
    // The Chinese character has no counterpart in the narrow code page and becomes a question
    // mark, while U+00E9 has one and becomes the single byte 0xE9.
    const Exception e = CatchWide(u"a\u4E2D\u00E9");
    EXPECT_STREQ(e.message, "a?\xE9");
}

TEST(ThrowFormatted, TwoThreadsKeepTheirOwnMessages)
{
    std::string wrong[2];
    // One thread uses the narrow function and the other the wide one, so a buffer shared between
    // threads or between the two functions could show up as a foreign message. Each thread writes
    // just its own element of wrong, which therefore needs no lock.
    auto thrower = [&wrong](int index) {
        for (int round = 0; round < 200; ++round) {
            const std::string text = "thread " + std::to_string(index) + " round " + std::to_string(round);
            try {
                if (index == 0)
                    ThrowFormatted("%s", text.c_str());
                else
                    ThrowFormattedW(u"%s", text.c_str());
            } catch (const Exception& e) {
                if (text != e.message)
                    wrong[index] = e.message;
            }
        }
    };
    std::thread a(thrower, 0), b(thrower, 1);
    a.join();
    b.join();
    EXPECT_EQ(wrong[0], "");
    EXPECT_EQ(wrong[1], "");
}

TEST(DebugPrint, ReturnsPrintfResult)
{
    testing::internal::CaptureStdout();
    const int n = DebugPrint("value %d\n", 12);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "value 12\n");
    // Counts the characters written, line break included: 6 + 2 + 1 = 9.
    EXPECT_EQ(n, 9);
}

} // namespace
