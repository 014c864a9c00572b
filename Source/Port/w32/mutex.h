#pragma once
// Named mutexes between processes: an exclusive lock on "<lock folder>/<name>.lock",
// held while the first handle to the name is open.
#include "Port/w32/handles.h"

constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;

// Another holder of the name (another process or another CreateMutexA of this one)
// still gives a handle, with last error 183; the handle then owns nothing. A lock
// file that cannot be opened gives null with the mapped errno. Characters of the
// name other than letters, digits, blank, '.', '-' and '_' become '_'.
HANDLE CreateMutexA(void* security, BOOL initialOwner, const char* name);

// Gives up ownership (the name lives on until CloseHandle); FALSE when the handle
// does not own the mutex.
BOOL ReleaseMutex(HANDLE mutex);
