#pragma once
// Processor affinity of the process and of threads. Tests can inject the process
// mask; thread masks are then recorded instead of applied.
#include "Port/w32/types.h"

// The pseudo-handle that means "this process".
HANDLE GetCurrentProcess();

// The processors this process may run on (bit n = processor n) and those the system has.
BOOL GetProcessAffinityMask(HANDLE process, DWORD_PTR* processMask, DWORD_PTR* systemMask);

// Pins a thread (GetCurrentThread() only) to the processors of the mask; returns the
// mask it had, or 0 with a last error on failure.
DWORD_PTR SetThreadAffinityMask(HANDLE thread, DWORD_PTR mask);

namespace port {

struct AffinityHook {
    // From now on GetProcessAffinityMask reports these masks and SetThreadAffinityMask
    // only records what it is asked for.
    static void Inject(DWORD_PTR processMask, DWORD_PTR systemMask);
    static void Clear();
    // Until Clear, SetThreadAffinityMask answers as if it pinned the thread and leaves it
    // free to run on every processor it may use (programs run side by side in tests).
    static void LeaveThreadsUnpinned();
    // Calls of SetThreadAffinityMask since Inject, and the last mask asked for.
    static int ThreadMaskCalls();
    static DWORD_PTR LastThreadMask();
};

} // namespace port
