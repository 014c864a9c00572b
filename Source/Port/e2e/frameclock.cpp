/*
 * Moves the test clock from frame to frame along a grid of 60 ticks a second.
 */
#include "Port/e2e/frameclock.h"

#include "Port/w32/clock.h"

#include <algorithm>

namespace port::e2e {
namespace {

constexpr std::int64_t nanosecondsPerSecond = 1'000'000'000;

// The first tick at or after the time.
std::int64_t TickAtOrAfter(std::int64_t nanoseconds)
{
    const std::int64_t passed = std::max<std::int64_t>(nanoseconds - FrameClock::startNanoseconds, 0);
    std::int64_t tick = passed * FrameClock::ticksPerSecond / nanosecondsPerSecond;
    // Both divisions round down, so the estimate can be early: 1 ns after the start gives tick 0,
    // and the loop moves on to 1.
    while (FrameClock::TickTime(tick) < nanoseconds)
        ++tick;
    return tick;
}

} // namespace

FrameClock::FrameClock() { TestClock::Enable(startNanoseconds); }

FrameClock::~FrameClock() { TestClock::Disable(); }

std::int64_t FrameClock::TickTime(std::int64_t tick)
{
    return startNanoseconds + tick * nanosecondsPerSecond / ticksPerSecond;
}

int FrameClock::BeginFrame()
{
    const std::int64_t now = ClockNanoseconds();
    // From tick 5 at pace 2 this is 7, or later if the clock has already passed it.
    tick_ = frame_ < 0 ? TickAtOrAfter(now) : std::max(tick_ + pace_, TickAtOrAfter(now));
    TestClock::Advance(TickTime(tick_) - now);
    return ++frame_;
}

} // namespace port::e2e
