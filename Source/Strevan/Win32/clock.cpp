/*
 * Reads the performance counter and turns a tick difference into seconds and frames per second,
 * with the factors worked out once when the timer is built.
 */
#include "Strevan/Win32/clock.h"

#include "Port/w32/clock.h"

CLK_QPERF::CLK_QPERF()
{
    LARGE_INTEGER counts{};
    QueryPerformanceFrequency(&counts);
    frequency = counts.QuadPart;
}

void CLK_QPERF::Now(std::int64_t& count)
{
    LARGE_INTEGER now{};
    while (!QueryPerformanceCounter(&now)) {
    }
    count = now.QuadPart;
}

// clock is declared first in Timer, so its frequency is known before the factors divide by it.
Timer::Timer()
    : deltaTicks(0)
    , secondsPerTick(1.0 / static_cast<double>(clock.frequency))
    , microsecondsPerTick(1000000.0 / static_cast<double>(clock.frequency))
    , millisecondsPerTick(1000.0 / static_cast<double>(clock.frequency))
{
    clock.Now(lastCount);
}

float Timer::GetDeltaSeconds() const { return static_cast<float>(static_cast<double>(deltaTicks) * secondsPerTick); }

float Timer::GetFrameRate() const
{
    float seconds = static_cast<float>(static_cast<double>(deltaTicks) * secondsPerTick);
    // A delta of 0, as right after construction, gives a rate of 1 instead of a division by zero.
    if (seconds <= 1.1920929e-7f)
        seconds = 1.0f;
    return 1.0f / seconds;
}
