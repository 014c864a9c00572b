#pragma once
// A filter for death tests: prints the raised error record on one line and exits with
// code 3, so EXPECT_EXIT can match code, message, file, line and last error.
#include "Port/w32/exceptions.h"

// "raised 0xE0000001 <message> @ <file>:<line> lasterror=<n>"
LONG PrintRaisedRecordAndExit(EXCEPTION_POINTERS* info);

inline constexpr int raisedExitCode = 3;
