#pragma once
// A filter for death tests: prints the raised error record on one line and exits with
// code 3, so EXPECT_EXIT can match code, message, file, line and last error.
#include "Port/w32/exceptions.h"

#include <gtest/gtest.h>

#include <functional>

// "raised 0xE0000001 <message> @ <file>:<line> lasterror=<n>"
LONG PrintRaisedRecordAndExit(EXCEPTION_POINTERS* info);

inline constexpr int raisedExitCode = 3;

// Expects the call to raise an error whose printed record matches the pattern.
inline void ExpectRaise(const std::function<void()>& call, const char* expected)
{
    EXPECT_EXIT(
        {
            SetUnhandledExceptionFilter(PrintRaisedRecordAndExit);
            call();
        },
        testing::ExitedWithCode(raisedExitCode), expected);
}
