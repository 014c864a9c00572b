#include "Port/e2e/frameclock.h"

#include "Port/w32/clock.h"

#include <gtest/gtest.h>

namespace {

using port::e2e::FrameClock;

constexpr std::int64_t start = FrameClock::startNanoseconds;

TEST(FrameClock, StartsAtItsFixedTimeAndStopsWithTheDriver)
{
    {
        FrameClock clock;
        EXPECT_TRUE(port::TestClock::IsEnabled());
        EXPECT_EQ(clock.Frame(), -1);
        EXPECT_EQ(port::ClockNanoseconds(), start);
        EXPECT_EQ(timeGetTime(), 1'000'000u);
    }
    EXPECT_FALSE(port::TestClock::IsEnabled());
}

// Whatever a frame sleeps short of 1/60 s (the frame cap sleeps the rest of its budget),
// frame n starts at start + n/60 s.
TEST(FrameClock, FrameNStartsAtStartPlusNSixtieths)
{
    for (const DWORD sleptInFrame : {0u, 1u, 5u, 16u}) {
        FrameClock clock;
        for (int n = 0; n <= 180; ++n) {
            ASSERT_EQ(clock.BeginFrame(), n);
            ASSERT_EQ(clock.Frame(), n);
            ASSERT_EQ(port::ClockNanoseconds(), start + n * 1'000'000'000LL / 60) << n << " after " << sleptInFrame;
            Sleep(sleptInFrame);
        }
        EXPECT_EQ(timeGetTime(), 1'003'000u + sleptInFrame); // three seconds on
    }
}

// A wait bounded by the clock ends inside its frame; the next frame starts at the first
// tick at or after the clock's time.
TEST(FrameClock, LongSleepInsideAFrameMovesTheNextFrameOn)
{
    FrameClock clock;
    clock.BeginFrame();
    const DWORD waitStart = timeGetTime();
    int polls = 0;
    while (timeGetTime() - waitStart < 2000) {
        Sleep(1);
        ++polls;
    }
    EXPECT_EQ(polls, 2000);
    clock.BeginFrame();
    EXPECT_EQ(port::ClockNanoseconds(), FrameClock::TickTime(120)); // exactly 2 s: tick 120
    Sleep(17);
    clock.BeginFrame();
    EXPECT_EQ(port::ClockNanoseconds(), FrameClock::TickTime(122)); // 17 ms passes tick 121
    EXPECT_EQ(clock.Frame(), 2);
}

// Time the start-up slept before the first frame counts: frame 0 starts at the tick
// after it.
TEST(FrameClock, FirstFrameStartsAtTheTickAtOrAfterStartUp)
{
    FrameClock clock;
    Sleep(1);
    clock.BeginFrame();
    EXPECT_EQ(port::ClockNanoseconds(), FrameClock::TickTime(1));
}

// A pace set in a frame makes that frame and the later ones last that many ticks; a
// sleep beyond the paced length still moves the next frame on to the tick after it.
TEST(FrameClock, PaceSetInAFrameLengthensItAndTheLaterOnes)
{
    FrameClock clock;
    clock.BeginFrame();
    clock.BeginFrame();
    clock.BeginFrame();
    EXPECT_EQ(port::ClockNanoseconds(), FrameClock::TickTime(2));
    clock.SetPace(6);
    clock.BeginFrame();
    EXPECT_EQ(port::ClockNanoseconds(), FrameClock::TickTime(8));
    Sleep(50); // three ticks of the six
    clock.BeginFrame();
    EXPECT_EQ(port::ClockNanoseconds(), FrameClock::TickTime(14));
    Sleep(210); // twelve ticks and a little more
    clock.BeginFrame();
    EXPECT_EQ(port::ClockNanoseconds(), FrameClock::TickTime(27));
    clock.SetPace(1);
    clock.BeginFrame();
    EXPECT_EQ(port::ClockNanoseconds(), FrameClock::TickTime(28));
    EXPECT_EQ(clock.Frame(), 6);
}

} // namespace
