#pragma once
// The handle table behind every kernel handle the port gives out (threads, mutexes, files),
// which also counts the windows. A handle is a number, never a pointer, so a closed or
// foreign one is refused. A handle still open when the program ends is named on stderr,
// with the call that opened it, and under the leak check its record is lost memory
// allocated by that call. A forked child names only the handles it opened itself.
#include "Port/w32/lasterror.h"
#include "Port/w32/types.h"

#include <memory>

BOOL CloseHandle(HANDLE handle);

namespace port {

class KernelObject {
public:
    virtual ~KernelObject() = default;
    // What the exit report calls it: "thread", "file"…
    virtual const char* Kind() const = 0;
};

// opener: where the handle was asked for, the return address of the platform call that
// opens it (__builtin_return_address(0) there).
HANDLE OpenHandle(std::shared_ptr<KernelObject> object, const void* opener);

// Removes the handle; false (last error 6) when it was not open.
bool CloseKernelHandle(HANDLE handle);

// Names on stderr each handle still open, as the program's end does.
void ReportOpenHandles();

// The object behind the handle, or null (last error 6) when the handle is not open.
std::shared_ptr<KernelObject> FindKernelObject(HANDLE handle);

// As FindKernelObject, also null (last error 6) for an object of another kind.
template <class T> std::shared_ptr<T> FindHandle(HANDLE handle)
{
    auto object = std::dynamic_pointer_cast<T>(FindKernelObject(handle));
    if (!object)
        SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

} // namespace port
