#pragma once
// The calling thread's last system error, set by the port calls that fail.
#include "Port/w32/types.h"

// Codes that calls of several kinds set.
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;

DWORD GetLastError();
void SetLastError(DWORD error);

// Stores the Windows-style code that matches errno for the calling thread.
void SetLastErrorFromErrno(int errnoValue);
