#pragma once
// Threads: each runs on a std::thread that carries the crash signal stack. A thread
// handle stays valid after the thread ends, until CloseHandle.
#include "Port/w32/handles.h"

#include <chrono>

using LPTHREAD_START_ROUTINE = DWORD (*)(void* parameter);

constexpr DWORD CREATE_SUSPENDED = 0x4;
constexpr DWORD STILL_ACTIVE = 259;
constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

// Security attributes and stack size are ignored; flags are 0 or CREATE_SUSPENDED
// (anything else fails with last error 87).
HANDLE CreateThread(void* security, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, void* parameter, DWORD flags,
                    DWORD* threadId);

// Returns the suspend count before the call (1 when it started the thread, 0 when it
// was running), or 0xFFFFFFFF for a bad handle.
DWORD ResumeThread(HANDLE thread);

// STILL_ACTIVE until the routine has returned, then its result.
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);

// Waits for a thread to end: WAIT_OBJECT_0, WAIT_TIMEOUT, or WAIT_FAILED for a bad handle.
DWORD WaitForSingleObject(HANDLE thread, DWORD milliseconds);

// The pseudo-handle that means "the calling thread".
HANDLE GetCurrentThread();
DWORD GetCurrentThreadId();

namespace port {

// Waits, up to the limit, until every thread started and not suspended has returned from
// its routine; false when some still run.
bool WaitForStartedThreads(std::chrono::milliseconds limit);

} // namespace port
