/*
 * Gives the time from the steady clock, or from a settable counter while the test clock is on;
 * both are atomics, so threads may read them without a lock.
 */
#include "Port/fmod/clock.h"

#include <atomic>
#include <chrono>

namespace port::fmod {
namespace {
std::atomic<bool> testClockOn{false};
std::atomic<std::int64_t> testNow{0};
}

std::int64_t ClockNanoseconds()
{
    if (testClockOn.load())
        return testNow.load();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void TestClock::Enable(std::int64_t startNanoseconds)
{
    // Set before the flag, so that a reader who sees the test clock on does not get an old time.
    testNow = startNanoseconds;
    testClockOn = true;
}

void TestClock::Disable() { testClockOn = false; }

void TestClock::Advance(std::int64_t nanoseconds) { testNow += nanoseconds; }

} // namespace port::fmod
