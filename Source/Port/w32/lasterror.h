#pragma once
// The calling thread's last system error, set by the port calls that fail.
#include "Port/w32/types.h"

DWORD GetLastError();
void SetLastError(DWORD error);

// Stores the Windows-style code that matches errno for the calling thread.
void SetLastErrorFromErrno(int errnoValue);
