/*
 * Checks the timer against a test clock that moves when told, so tick counts and rates come out
 * exact.
 */
#include "Strevan/Win32/clock.h"

#include "support/testclock.h"

#include <gtest/gtest.h>

namespace {

TEST(Timer, MeasuresOnTheClockItReads)
{
    ScopedTestClock testClock(1'000'000);
    Timer timer;
    EXPECT_EQ(timer.lastCount, 1'000'000);
    EXPECT_EQ(timer.deltaTicks, 0);
    EXPECT_DOUBLE_EQ(timer.millisecondsPerTick, 1e-6);

    testClock.AdvanceMilliseconds(10);
    std::int64_t now = 0;
    timer.clock.Now(now);
    // The difference must be taken before lastCount is overwritten. 10 ms are 10,000,000 ticks,
    // hence 0.01 s and 100 frames a second.
    timer.deltaTicks = now - timer.lastCount;
    timer.lastCount = now;
    EXPECT_FLOAT_EQ(timer.GetDeltaSeconds(), 0.01f);
    EXPECT_FLOAT_EQ(timer.GetFrameRate(), 100.0f);
}

TEST(Timer, FrameRateOfATinyIntervalIsOne)
{
    ScopedTestClock testClock;
    Timer timer;
    struct Case {
        std::int64_t ticks;
        // 250,000,000 ticks are 0.25 s, hence 4.
        float rate;
    } cases[] = {{0, 1.0f}, {119, 1.0f}, {-5, 1.0f}, {250'000'000, 4.0f}};
    for (const Case& c : cases) {
        timer.deltaTicks = c.ticks;
        EXPECT_FLOAT_EQ(timer.GetFrameRate(), c.rate) << c.ticks;
    }
}

} // namespace
