#pragma once
// The handle table behind every kernel handle the port gives out (threads, mutexes).
// A handle is a number, never a pointer, so a closed or foreign one is refused.
#include "Port/w32/lasterror.h"
#include "Port/w32/types.h"

#include <memory>

BOOL CloseHandle(HANDLE handle);

namespace port {

class KernelObject {
public:
    virtual ~KernelObject() = default;
};

HANDLE OpenHandle(std::shared_ptr<KernelObject> object);

// Removes the handle; false (last error 6) when it was not open.
bool CloseKernelHandle(HANDLE handle);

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
