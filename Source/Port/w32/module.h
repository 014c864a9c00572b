#pragma once
// The executable and the libraries it loads. The sound library is linked in, so
// LoadLibraryA("fmod.dll") succeeds without loading anything.
#include "Port/w32/lasterror.h"
#include "Port/w32/types.h"

constexpr DWORD ERROR_MOD_NOT_FOUND = 126;

// module null = the executable: its full path and the number of characters without
// the terminator. A path that does not fit is cut to size - 1 characters and
// terminated; the result is then size, with last error 122. 0 on failure.
DWORD GetModuleFileNameA(HMODULE module, char* path, DWORD size);

// null = the executable; else a loaded library by name (case does not matter), or
// null with last error 126.
HMODULE GetModuleHandleA(const char* name);

// Only the libraries linked into the game load; others fail with last error 126.
HMODULE LoadLibraryA(const char* name);
BOOL FreeLibrary(HMODULE module);
