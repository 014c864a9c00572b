/*
 * Imitates just enough of the registry to read the processor's name and clock. Opening the key
 * hands out the address of a static object, queries recognise the key by that address, and each
 * query reads /proc/cpuinfo afresh.
 */
#include "Port/w32/registry.h"

#include "Port/w32/sysinfo.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

// Keys are told apart by address; the id is not read here.
struct RegistryKey {
    int id;
};

namespace {
RegistryKey localMachine{1};
RegistryKey processorKey{2};
constexpr LONG ERROR_SUCCESS_CODE = 0;
}

const HKEY HKEY_LOCAL_MACHINE = &localMachine;

LONG RegOpenKeyExA(HKEY parent, const char* subKey, DWORD, DWORD, HKEY* opened)
{
    if (parent != HKEY_LOCAL_MACHINE || !subKey
        || strcasecmp(subKey, "Hardware\\Description\\System\\CentralProcessor\\0") != 0)
        return ERROR_FILE_NOT_FOUND;
    *opened = &processorKey;
    return ERROR_SUCCESS_CODE;
}

LONG RegQueryValueExA(HKEY key, const char* name, DWORD*, DWORD* type, BYTE* data, DWORD* size)
{
    if (key != &processorKey || !name || !size)
        return ERROR_FILE_NOT_FOUND;
    char text[256];
    if (std::strcmp(name, "ProcessorNameString") == 0) {
        if (!port::ReadProcValue("/proc/cpuinfo", "model name", text, sizeof text))
            return ERROR_FILE_NOT_FOUND;
        const DWORD needed = static_cast<DWORD>(std::strlen(text) + 1);
        if (type)
            *type = REG_SZ;
        // A null data pointer asks for the size only and succeeds. A buffer too small is left
        // untouched and gives ERROR_MORE_DATA; size receives the needed bytes either way, so a
        // name of 20 characters reports 21.
        const bool fits = data && *size >= needed;
        if (fits)
            std::memcpy(data, text, needed);
        *size = needed;
        return fits || !data ? ERROR_SUCCESS_CODE : ERROR_MORE_DATA;
    }
    if (std::strcmp(name, "~MHz") == 0) {
        if (!port::ReadProcValue("/proc/cpuinfo", "cpu MHz", text, sizeof text))
            return ERROR_FILE_NOT_FOUND;
        // Rounded to the nearest whole number: "2999.6" gives 3000.
        const DWORD megahertz = static_cast<DWORD>(std::atof(text) + 0.5);
        if (type)
            *type = REG_DWORD;
        const bool fits = data && *size >= sizeof megahertz;
        if (fits)
            std::memcpy(data, &megahertz, sizeof megahertz);
        *size = sizeof megahertz;
        return fits || !data ? ERROR_SUCCESS_CODE : ERROR_MORE_DATA;
    }
    return ERROR_FILE_NOT_FOUND;
}

// Keys are static objects, so there is nothing to free.
LONG RegCloseKey(HKEY) { return ERROR_SUCCESS_CODE; }
