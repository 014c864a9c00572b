/*
 * Answers the time functions from one nanosecond count: CLOCK_MONOTONIC or, while the test clock
 * is on, a stored number that moves only through Enable, Advance and Sleep. The performance
 * counter returns that count as it is, and timeGetTime divides it down to milliseconds.
 */
#include "Port/w32/clock.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <sched.h>

namespace port {
namespace {
std::atomic<bool> testClockOn{false};
std::atomic<std::int64_t> testNanoseconds{0};
std::atomic<std::int64_t> sleptMilliseconds{0};

constexpr std::int64_t nanosecondsPerSecond = 1'000'000'000;
constexpr std::int64_t nanosecondsPerMillisecond = 1'000'000;

std::int64_t MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * nanosecondsPerSecond + now.tv_nsec;
}
}

std::int64_t ClockNanoseconds() { return testClockOn ? testNanoseconds.load() : MonotonicNanoseconds(); }

void TestClock::Enable(std::int64_t startNanoseconds)
{
    // The start time and the sleep total are stored before the switch, so a reader that sees the
    // test clock on also finds its new start.
    testNanoseconds = startNanoseconds;
    sleptMilliseconds = 0;
    testClockOn = true;
}

void TestClock::Disable() { testClockOn = false; }

bool TestClock::IsEnabled() { return testClockOn; }

void TestClock::Advance(std::int64_t nanoseconds) { testNanoseconds += nanoseconds; }

std::int64_t TestClock::SleptMilliseconds() { return sleptMilliseconds; }

} // namespace port

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    frequency->QuadPart = port::nanosecondsPerSecond;
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count)
{
    count->QuadPart = port::ClockNanoseconds();
    return TRUE;
}

// The cast keeps the low 32 bits: 4294967297 ms reads as 1.
DWORD timeGetTime() { return static_cast<DWORD>(port::ClockNanoseconds() / port::nanosecondsPerMillisecond); }

UINT timeBeginPeriod(UINT) { return TIMERR_NOERROR; }

UINT timeEndPeriod(UINT) { return TIMERR_NOERROR; }

void Sleep(DWORD milliseconds)
{
    if (port::testClockOn) {
        port::testNanoseconds += static_cast<std::int64_t>(milliseconds) * port::nanosecondsPerMillisecond;
        port::sleptMilliseconds += milliseconds;
        sched_yield();
        return;
    }
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    // 1500 ms becomes 1 s and 500000000 ns, since tv_nsec must stay below one second.
    timespec rest{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * port::nanosecondsPerMillisecond};
    // A signal ends nanosleep early and leaves the unslept time in rest, so the loop sleeps only
    // what remains.
    while (nanosleep(&rest, &rest) == -1 && errno == EINTR) {
    }
}
