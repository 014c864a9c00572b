#pragma once
// The one registry key the crash text reads: the first processor's name and clock,
// answered from /proc/cpuinfo. Every other key is missing.
#include "Port/w32/types.h"

struct RegistryKey;
using HKEY = RegistryKey*;

extern const HKEY HKEY_LOCAL_MACHINE;

constexpr DWORD KEY_READ = 0x20019;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_DWORD = 4;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_MORE_DATA = 234;

// Only HKEY_LOCAL_MACHINE "Hardware\Description\System\CentralProcessor\0" opens
// (case does not matter); its values are "ProcessorNameString" (REG_SZ) and "~MHz"
// (REG_DWORD).
LONG RegOpenKeyExA(HKEY parent, const char* subKey, DWORD options, DWORD access, HKEY* opened);
LONG RegQueryValueExA(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LONG RegCloseKey(HKEY key);
