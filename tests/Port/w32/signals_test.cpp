/*
 * Checks that processor faults, aborts, uncaught exceptions and RaiseException reach the unhandled
 * exception filter with the right exception record. Each case runs in an EXPECT_EXIT child, which
 * installs PrintRecord, sets off one fault and dies; the parent matches the line PrintRecord wrote
 * to standard error and the way the child ended. Installing inside the child keeps the filter out
 * of the test program itself.
 */
#include "Port/w32/signals.h"

#include "Port/w32/threads.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <unistd.h>

namespace {

// Prints code and the first two parameters, then lets the port end the process.
LONG PrintRecord(EXCEPTION_POINTERS* info)
{
    // p0 and p1 are printed even when n is 0; the thread test below expects p0=0 p1=0 there, so it
    // relies on unused parameters being zero.
    const EXCEPTION_RECORD& r = *info->ExceptionRecord;
    char line[160];
    const int length = std::snprintf(line, sizeof line, "code=%08X n=%u p0=%llu p1=%llx rip=%d\n", r.ExceptionCode,
                                     r.NumberParameters, static_cast<unsigned long long>(r.ExceptionInformation[0]),
                                     static_cast<unsigned long long>(r.ExceptionInformation[1]),
                                     info->ContextRecord->Rip != 0);
    (void)!write(2, line, length);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Both the pointer and its target are volatile, so the compiler must do the load and the store and
// cannot reason from the null value.
volatile int* volatile nowhere = nullptr;
volatile int zero = 0;

// The faults must reach the processor, not the undefined-behaviour checks.
__attribute__((no_sanitize("undefined"))) void WriteToNull() { *nowhere = 1; }
__attribute__((no_sanitize("undefined"))) int ReadFromNull() { return *nowhere; }
// The division is the processor's own: a division by zero in C++ is one the optimiser may drop.
void DivideByZero()
{
    int dividend = 10;
    const int divisor = zero;
    // cltd widens eax into edx:eax, as idivl needs; dividing 10 by 0 then raises SIGFPE.
    asm volatile("cltd\n\tidivl %[divisor]" : "+a"(dividend) : [divisor] "r"(divisor) : "edx", "cc");
}

int Recurse(int depth)
{
    // The volatile frame, read again after the inner call, keeps each level on the stack and stops
    // the calls from being turned into a loop.
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (depth < 0)
        return 0;
    return Recurse(depth + 1) + frame[0];
}

DWORD ThrowOnThread(void*)
{
    throw std::bad_alloc();
}

void Install() { SetUnhandledExceptionFilter(PrintRecord); }

TEST(CrashSignals, AccessViolationsTellWriteFromRead)
{
    // p0 is 1 for a write and 0 for a read; p1 is the address touched, here 0.
    EXPECT_EXIT({ Install(); WriteToNull(); }, testing::KilledBySignal(SIGSEGV), "code=C0000005 n=2 p0=1 p1=0 rip=1");
    EXPECT_EXIT({ Install(); (void)ReadFromNull(); }, testing::KilledBySignal(SIGSEGV), "code=C0000005 n=2 p0=0 p1=0 rip=1");
}

TEST(CrashSignals, FaultsMapToTheirCodes)
{
    EXPECT_EXIT({ Install(); DivideByZero(); }, testing::KilledBySignal(SIGFPE), "code=C0000094 n=0");
    EXPECT_EXIT({ Install(); __builtin_trap(); }, testing::KilledBySignal(SIGILL), "code=C000001D n=0");
    EXPECT_EXIT({ Install(); raise(SIGTRAP); }, testing::KilledBySignal(SIGTRAP), "code=80000003 n=0");
    EXPECT_EXIT({ Install(); std::abort(); }, testing::KilledBySignal(SIGABRT), "code=E06D7363 n=0");
}

TEST(CrashSignals, StackOverflowIsNamed)
{
    EXPECT_EXIT({ Install(); (void)Recurse(0); }, testing::KilledBySignal(SIGSEGV), "code=C00000FD");
}

TEST(CrashSignals, UncaughtExceptionOnAPortThreadReachesTheFilter)
{
    EXPECT_EXIT(
        {
            Install();
            HANDLE thread = CreateThread(nullptr, 0, ThrowOnThread, nullptr, 0, nullptr);
            WaitForSingleObject(thread, INFINITE);
        },
        testing::KilledBySignal(SIGABRT), "code=E06D7363 n=0 p0=0 p1=0 rip=1");
}

TEST(CrashSignals, RaiseAnsweredWithExecuteHandlerEndsWithExitCodeOne)
{
    EXPECT_EXIT({ Install(); RaiseException(0xE0000001, EXCEPTION_NONCONTINUABLE, 0, nullptr); },
                testing::ExitedWithCode(1), "code=E0000001 n=0");
}

} // namespace
