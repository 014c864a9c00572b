#pragma once
// The clock the silent output keeps time by: monotonic nanoseconds, or a test clock
// that only moves when told to.
#include <cstdint>

namespace port::fmod {

std::int64_t ClockNanoseconds();

struct TestClock {
    static void Enable(std::int64_t startNanoseconds = 0);
    static void Disable();
    static void Advance(std::int64_t nanoseconds);
};

} // namespace port::fmod
