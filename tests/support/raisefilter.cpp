/*
 * Reports a raised error on stderr and ends the process at once.
 */
#include "support/raisefilter.h"

#include "Strevan/Common/exception.h"

#include <cstdio>
#include <cstdlib>

LONG PrintRaisedRecordAndExit(EXCEPTION_POINTERS* info)
{
    const EXCEPTION_RECORD& record = *info->ExceptionRecord;
    const auto* error = reinterpret_cast<const Exception*>(record.ExceptionInformation[0]);
    std::fprintf(stderr, "raised 0x%08X %s @ %s:%d lasterror=%u\n", record.ExceptionCode, error->message,
                 error->sourceFile, error->line, error->lastError);
    // Flushed by hand, because _Exit runs no exit handlers and need not flush streams.
    std::fflush(stderr);
    std::_Exit(raisedExitCode);
}
