#pragma once
// The high-resolution counter, the millisecond clock and Sleep. Both clocks read the
// monotonic clock, or the test clock while a test has switched it on.
#include "Port/w32/types.h"

struct LARGE_INTEGER {
    std::int64_t QuadPart;
};

constexpr UINT TIMERR_NOERROR = 0;

// Counts per second: 1 000 000 000 (the counter counts nanoseconds).
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);

// Milliseconds of the same clock, wrapping at 2^32.
DWORD timeGetTime();

// The kernel's timer is fine already: these only answer TIMERR_NOERROR.
UINT timeBeginPeriod(UINT periodMs);
UINT timeEndPeriod(UINT periodMs);

// Sleep(0) gives up the rest of the time slice. Under the test clock Sleep(n) moves
// the clock on by n ms and only yields, so bounded waits still end at once.
void Sleep(DWORD milliseconds);

namespace port {

// Nanoseconds of the clock in force.
std::int64_t ClockNanoseconds();

// Test aid: a clock that only moves when told to (or by Sleep).
struct TestClock {
    // Switches the test clock on at the given time.
    static void Enable(std::int64_t startNanoseconds = 0);
    static void Disable();
    static bool IsEnabled();
    static void Advance(std::int64_t nanoseconds);
    // Milliseconds passed to Sleep since Enable (Sleep(0) adds nothing).
    static std::int64_t SleptMilliseconds();
};

} // namespace port
