/*
 * Checks the performance counter and timeGetTime on the real clock and on a test clock that moves
 * only through Advance and Sleep. While a ScopedTestClock lives, both read the same time, one in
 * nanoseconds and the other in whole milliseconds.
 */
#include "Port/w32/clock.h"

#include "support/testclock.h"

#include <gtest/gtest.h>

namespace {

TEST(QueryPerformanceCounter, CountsNanosecondsForward)
{
    LARGE_INTEGER frequency{}, first{}, second{};
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency.QuadPart, 1'000'000'000);
    ASSERT_TRUE(QueryPerformanceCounter(&first));
    Sleep(1);
    ASSERT_TRUE(QueryPerformanceCounter(&second));
    // Only a lower bound: a sleep of 1 ms may last longer.
    EXPECT_GE(second.QuadPart - first.QuadPart, 1'000'000);
}

TEST(TestClock, StandsStillUntilMoved)
{
    ScopedTestClock clock(5'000'000'000);
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    EXPECT_EQ(count.QuadPart, 5'000'000'000);
    EXPECT_EQ(timeGetTime(), 5000u);
    clock.Advance(1'500'000);
    QueryPerformanceCounter(&count);
    EXPECT_EQ(count.QuadPart, 5'001'500'000);
    // 5,001,500,000 ns is 5001.5 ms, and the half is dropped.
    EXPECT_EQ(timeGetTime(), 5001u);
}

TEST(TestClock, SleepMovesItAndIsCounted)
{
    ScopedTestClock clock;
    Sleep(0);
    Sleep(250);
    Sleep(6);
    EXPECT_EQ(timeGetTime(), 256u);
    EXPECT_EQ(port::TestClock::SleptMilliseconds(), 256);
}

TEST(TestClock, TimeGetTimeWrapsAt32Bits)
{
    // 2^32 milliseconds written in nanoseconds, plus 7 ms: the 32-bit result keeps only the 7.
    ScopedTestClock clock((std::int64_t{1} << 32) * 1'000'000 + 7'000'000);
    EXPECT_EQ(timeGetTime(), 7u);
}

TEST(TestClock, OffAgainGivesTheRealClock)
{
    {
        ScopedTestClock clock;
    }
    EXPECT_FALSE(port::TestClock::IsEnabled());
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    EXPECT_GT(count.QuadPart, 0);
    EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);
}

} // namespace
