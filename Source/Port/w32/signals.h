#pragma once
// Hardware faults, aborts and std::terminate reach the unhandled-exception filter as
// structured exceptions with the Windows codes, on a signal stack of their own.
#include "Port/w32/exceptions.h"

constexpr DWORD EXCEPTION_CXX_TERMINATE = 0xE06D7363;

namespace port {

// Gives the calling thread its own signal stack (once per thread); threads made by
// CreateThread call it themselves.
void PrepareCrashSignalStack();

// Installs the signal handlers and the terminate handler (once per process) and
// prepares the calling thread's signal stack.
void InstallCrashSignals();

// Ends the process after the filter: a signal is raised again with its default
// action, anything else ends with exit code 1. Never calls the filter again.
[[noreturn]] void EndAfterFilter(int signalNumber);

// Aborts with SIGABRT's default action, past the filter.
[[noreturn]] void AbortPastFilter();

} // namespace port
