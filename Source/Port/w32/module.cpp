/*
 * Answers module queries with fixed handle values and loads nothing: the executable's path comes
 * from /proc/self/exe, and libraries are looked up in a small table. LoadLibraryA and FreeLibrary
 * raise and lower a load count under libraryLock, and GetModuleHandleA finds a library only while
 * its count is above zero.
 */
#include "Port/w32/module.h"

#include "Port/w32/handles.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <strings.h>
#include <unistd.h>

namespace {

// The executable's handle and the one per linked-in library, as fixed values.
HMODULE const executableModule = reinterpret_cast<HMODULE>(0x400000);

struct LinkedLibrary {
    const char* name;
    HMODULE module;
    int loadCount;
};

std::mutex libraryLock;
LinkedLibrary linkedLibraries[] = {{"fmod.dll", reinterpret_cast<HMODULE>(0x10000000), 0}};

// The caller holds libraryLock, as it goes on to use loadCount through the returned pointer. A
// null name matches nothing.
LinkedLibrary* FindLibrary(const char* name)
{
    for (LinkedLibrary& library : linkedLibraries)
        if (name && strcasecmp(library.name, name) == 0)
            return &library;
    return nullptr;
}

} // namespace

DWORD GetModuleFileNameA(HMODULE module, char* path, DWORD size)
{
    if (module != nullptr && module != executableModule) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    char full[4096];
    // readlink writes no terminator; the one the caller gets is added after the copy.
    const ssize_t length = readlink("/proc/self/exe", full, sizeof full - 1);
    if (length < 0) {
        SetLastErrorFromErrno(errno);
        return 0;
    }
    if (size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // The terminator needs room too: a path of 10 characters fits from size 11 on. With size 10, 9
    // characters are copied and the result is 10.
    const bool fits = static_cast<DWORD>(length) < size;
    const DWORD copied = fits ? static_cast<DWORD>(length) : size - 1;
    std::memcpy(path, full, copied);
    path[copied] = 0;
    SetLastError(fits ? 0 : ERROR_INSUFFICIENT_BUFFER);
    return fits ? copied : size;
}

HMODULE GetModuleHandleA(const char* name)
{
    if (name == nullptr)
        return executableModule;
    std::lock_guard hold(libraryLock);
    LinkedLibrary* library = FindLibrary(name);
    if (library && library->loadCount > 0)
        return library->module;
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

HMODULE LoadLibraryA(const char* name)
{
    std::lock_guard hold(libraryLock);
    LinkedLibrary* library = FindLibrary(name);
    if (!library) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    ++library->loadCount;
    return library->module;
}

BOOL FreeLibrary(HMODULE module)
{
    std::lock_guard hold(libraryLock);
    for (LinkedLibrary& library : linkedLibraries) {
        // A library freed as often as it was loaded is refused like an unknown handle, so the
        // count cannot fall below zero.
        if (library.module == module && library.loadCount > 0) {
            --library.loadCount;
            return TRUE;
        }
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}
