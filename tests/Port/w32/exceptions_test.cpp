/*
 * Checks raised exceptions, the unhandled-exception filter and the last-error value. A raise ends
 * the process, so it runs in a child process of a GoogleTest death test, judged by its exit status
 * and stderr; a filter set there does not reach the parent.
 */
#include "Port/w32/exceptions.h"
#include "Port/w32/lasterror.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <thread>

namespace {

// Exit code 4 tells the parent that the filter ran, as an abort would end the child differently.
// The instruction pointer differs between runs, so only whether it is nonzero gets printed.
LONG ExitWithParameters(EXCEPTION_POINTERS* info)
{
    const EXCEPTION_RECORD& r = *info->ExceptionRecord;
    std::fprintf(stderr, "code=%08X flags=%u n=%u arg=%llu rip=%d\n", r.ExceptionCode, r.ExceptionFlags,
                 r.NumberParameters, static_cast<unsigned long long>(r.ExceptionInformation[0]),
                 info->ContextRecord->Rip != 0);
    std::_Exit(4);
}

// Returns instead of ending the process, to show that RaiseException then aborts by itself.
LONG ReturnFromFilter(EXCEPTION_POINTERS*) { return EXCEPTION_EXECUTE_HANDLER; }

TEST(RaiseException, FilterReceivesRecordAndContext)
{
    EXPECT_EXIT(
        {
            SetUnhandledExceptionFilter(ExitWithParameters);
            const ULONG_PTR argument = 42;
            RaiseException(0xE0000002, EXCEPTION_NONCONTINUABLE, 1, &argument);
        },
        testing::ExitedWithCode(4), "code=E0000002 flags=1 n=1 arg=42 rip=1");
}

TEST(RaiseException, WithoutFilterPrintsAndAborts)
{
    EXPECT_DEATH(
        {
            SetUnhandledExceptionFilter(nullptr);
            RaiseException(0xE0000001, EXCEPTION_NONCONTINUABLE, 0, nullptr);
        },
        "Unhandled exception 0xE0000001");
}

TEST(RaiseException, FilterThatReturnsStillAborts)
{
    EXPECT_DEATH(
        {
            SetUnhandledExceptionFilter(ReturnFromFilter);
            RaiseException(0xE0000001, EXCEPTION_NONCONTINUABLE, 0, nullptr);
        },
        "Unhandled exception 0xE0000001");
}

TEST(SetUnhandledExceptionFilter, ReturnsThePreviousFilter)
{
    LPTOP_LEVEL_EXCEPTION_FILTER old = SetUnhandledExceptionFilter(ReturnFromFilter);
    // Puts the old filter back, and its result shows that the first call had installed the new
    // one.
    EXPECT_EQ(SetUnhandledExceptionFilter(old), ReturnFromFilter);
}

TEST(GetLastError, IsPerThread)
{
    SetLastError(77);
    // Starts at 1, so the 0 seen below must come from the other thread's own value.
    DWORD seenByOtherThread = 1;
    std::thread([&] { seenByOtherThread = GetLastError(); }).join();
    EXPECT_EQ(seenByOtherThread, 0u);
    EXPECT_EQ(GetLastError(), 77u);
    SetLastErrorFromErrno(ENOENT);
    EXPECT_EQ(GetLastError(), 2u);
}

} // namespace
