#pragma once
// Reading this process's memory without faulting: an unreadable address only fails.
#include "Port/w32/types.h"

// processId 0 or this process only. Async-signal-safe: process_vm_readv, and where
// that is refused a write of the bytes into a pipe (the kernel reports EFAULT).
BOOL Toolhelp32ReadProcessMemory(DWORD processId, const void* base, void* buffer, SIZE_T count, SIZE_T* read);
