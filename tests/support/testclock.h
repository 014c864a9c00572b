#pragma once
// Switches the port's test clock on for one scope: the counter and timeGetTime stand
// still until Advance or Sleep moves them.
#include "Port/w32/clock.h"

class ScopedTestClock {
public:
    explicit ScopedTestClock(std::int64_t startNanoseconds = 0) { port::TestClock::Enable(startNanoseconds); }
    ~ScopedTestClock() { port::TestClock::Disable(); }
    ScopedTestClock(const ScopedTestClock&) = delete;
    ScopedTestClock& operator=(const ScopedTestClock&) = delete;

    void Advance(std::int64_t nanoseconds) { port::TestClock::Advance(nanoseconds); }
    void AdvanceMilliseconds(std::int64_t milliseconds) { Advance(milliseconds * 1'000'000); }
};
