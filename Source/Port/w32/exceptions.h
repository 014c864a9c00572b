#pragma once
// Structured exceptions: a raise that never returns and goes straight to the
// process's unhandled-exception filter while the raiser's frame is still alive.
#include "Port/w32/types.h"

constexpr DWORD EXCEPTION_NONCONTINUABLE = 1;
constexpr DWORD EXCEPTION_MAXIMUM_PARAMETERS = 15;

constexpr LONG EXCEPTION_CONTINUE_SEARCH = 0;
constexpr LONG EXCEPTION_EXECUTE_HANDLER = 1;

// Exception codes of hardware faults, as the crash text names them.
constexpr DWORD EXCEPTION_ACCESS_VIOLATION = 0xC0000005;
constexpr DWORD EXCEPTION_IN_PAGE_ERROR = 0xC0000006;
constexpr DWORD EXCEPTION_ILLEGAL_INSTRUCTION = 0xC000001D;
constexpr DWORD EXCEPTION_INT_DIVIDE_BY_ZERO = 0xC0000094;
constexpr DWORD EXCEPTION_FLT_INVALID_OPERATION = 0xC0000090;
constexpr DWORD EXCEPTION_STACK_OVERFLOW = 0xC00000FD;

struct EXCEPTION_RECORD {
    DWORD ExceptionCode;
    DWORD ExceptionFlags;
    EXCEPTION_RECORD* ExceptionRecord;
    void* ExceptionAddress;
    DWORD NumberParameters;
    ULONG_PTR ExceptionInformation[EXCEPTION_MAXIMUM_PARAMETERS];
};

// The x86-64 register file at the moment of the exception.
struct CONTEXT {
    std::uint64_t Rax, Rbx, Rcx, Rdx, Rsi, Rdi, Rbp, Rsp;
    std::uint64_t R8, R9, R10, R11, R12, R13, R14, R15;
    std::uint64_t Rip;
    std::uint64_t EFlags;
    std::uint16_t SegCs, SegDs, SegEs, SegFs, SegGs, SegSs;
};

struct EXCEPTION_POINTERS {
    EXCEPTION_RECORD* ExceptionRecord;
    CONTEXT* ContextRecord;
};

using LPTOP_LEVEL_EXCEPTION_FILTER = LONG (*)(EXCEPTION_POINTERS* info);

// Installs the filter and returns the one it replaces (null for none). Installing one
// also routes crash signals and std::terminate to it (Port/w32/signals.h).
LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter);

// Calls the installed filter with the record and the caller's context. When there is
// no filter or the filter returns, the last-chance reporter prints the record to stderr;
// then the process ends with exit code 1 when the filter answered
// EXCEPTION_EXECUTE_HANDLER, else it aborts.
[[noreturn]] void RaiseException(DWORD code, DWORD flags, DWORD argumentCount, const ULONG_PTR* arguments);

namespace port {
// Test aid: a hook that RaiseException calls with the record before anything else. It
// may throw, which ends the raise there (the fuzz targets do so for the raises a damaged
// file is documented to cause); when it returns, the raise goes on as usual.
using RaiseHook = void (*)(const EXCEPTION_RECORD& record);
void SetRaiseHook(RaiseHook hook); // null: none
} // namespace port

// Prints a record that no filter ended the process for. The core library installs
// one that knows its error record; the default prints the code and arguments.
using LastChanceReporter = void (*)(const EXCEPTION_RECORD& record);
void SetLastChanceReporter(LastChanceReporter reporter);

// Hands an exception to the filter, then to the last-chance reporter; returns the
// filter's verdict. Runs once per process: a second thread that gets here blocks for
// good, and the thread already inside gets EXCEPTION_EXECUTE_HANDLER at once.
LONG DispatchUnhandledException(EXCEPTION_POINTERS* info);
