#include "Port/w32/handles.h"

#include "Port/w32/lasterror.h"

#include <map>
#include <mutex>

namespace port {
namespace {
std::mutex tableLock;
std::map<std::uintptr_t, std::shared_ptr<KernelObject>>& Table()
{
    static auto* table = new std::map<std::uintptr_t, std::shared_ptr<KernelObject>>;
    return *table;
}
std::uintptr_t nextHandle = 0x100;
}

HANDLE OpenHandle(std::shared_ptr<KernelObject> object)
{
    std::lock_guard lock(tableLock);
    nextHandle += 4;
    Table().emplace(nextHandle, std::move(object));
    return reinterpret_cast<HANDLE>(nextHandle);
}

std::shared_ptr<KernelObject> FindKernelObject(HANDLE handle)
{
    std::lock_guard lock(tableLock);
    auto found = Table().find(reinterpret_cast<std::uintptr_t>(handle));
    if (found != Table().end())
        return found->second;
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

bool CloseKernelHandle(HANDLE handle)
{
    std::shared_ptr<KernelObject> closing; // released outside the lock
    std::lock_guard lock(tableLock);
    auto found = Table().find(reinterpret_cast<std::uintptr_t>(handle));
    if (found == Table().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    closing = std::move(found->second);
    Table().erase(found);
    return true;
}

} // namespace port

BOOL CloseHandle(HANDLE handle) { return port::CloseKernelHandle(handle) ? TRUE : FALSE; }
