/*
 * Creates a named mutex and judges from the last error, read straight afterwards, whether this
 * instance got it first.
 */
#include "Engine/Win32/instancelock.h"

#include "Port/w32/mutex.h"

InstanceLock::InstanceLock(const char* name) : mutex(CreateMutexA(nullptr, TRUE, name))
{
    const DWORD error = GetLastError();
    held = mutex && error != ERROR_ALREADY_EXISTS && error != ERROR_ACCESS_DENIED;
}

InstanceLock::~InstanceLock()
{
    if (!mutex)
        return;
    ReleaseMutex(mutex);
    CloseHandle(mutex);
}
