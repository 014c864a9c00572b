#include "Port/w32/handles.h"

#include "Port/w32/lasterror.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include <pthread.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace port {
namespace {

// One open handle: its object, where it was opened, and whether a forked child holds it
// from its parent, whose handle it is to close: the child neither names it nor loses it.
struct HandleRecord {
    std::shared_ptr<KernelObject> object;
    const void* opener;
    bool inherited = false;
};

// The table keeps each record's address inverted. The leak check looks for addresses, so
// the table does not reach the records for it, and the record of a handle never closed is
// lost memory, with the stack of the call that opened it. The table itself is never
// freed: a handle closed late in the program's exit still finds it.
std::mutex tableLock;
std::map<std::uintptr_t, std::uintptr_t>& Table()
{
    static auto* table = new std::map<std::uintptr_t, std::uintptr_t>;
    return *table;
}
std::uintptr_t nextHandle = 0x100;

std::uintptr_t HiddenAddress(HandleRecord* record) { return ~reinterpret_cast<std::uintptr_t>(record); }
HandleRecord* RecordAt(std::uintptr_t hidden) { return reinterpret_cast<HandleRecord*>(~hidden); }

// The open handle's record, or null (last error 6); the caller holds the lock.
HandleRecord* FindRecord(HANDLE handle)
{
    auto found = Table().find(reinterpret_cast<std::uintptr_t>(handle));
    if (found != Table().end())
        return RecordAt(found->second);
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

// "in <function> <file>:<line>" where the sanitizers' symbolizer is linked in, else the
// code address.
void PrintOpener(const void* opener)
{
#ifdef __SANITIZE_ADDRESS__
    char place[512] = "";
    __sanitizer_symbolize_pc(const_cast<void*>(opener), "%F %L", place, sizeof place);
    std::fputs(place, stderr);
#else
    std::fprintf(stderr, "at %p", opener);
#endif
}

// The lock is held over a fork, so that the child's copy of the table is whole; in the
// child every record in it is inherited.
void LockTableForFork() { tableLock.lock(); }
void UnlockTableAfterFork() { tableLock.unlock(); }
void InheritTableAfterFork()
{
    for (const auto& entry : Table()) {
        HandleRecord* record = RecordAt(entry.second);
        record->inherited = true;
#ifdef __SANITIZE_ADDRESS__
        __lsan_ignore_object(record);
#endif
    }
    tableLock.unlock();
}

// Registered before any static object is made, so it runs after their destructors and
// the singletons' deletions: what they close at exit is closed by then.
[[gnu::constructor(101)]] void WatchHandles()
{
    std::atexit(ReportOpenHandles);
    pthread_atfork(LockTableForFork, UnlockTableAfterFork, InheritTableAfterFork);
}

} // namespace

void ReportOpenHandles()
{
    std::lock_guard lock(tableLock);
    for (const auto& entry : Table()) {
        const HandleRecord& record = *RecordAt(entry.second);
        if (record.inherited)
            continue;
        std::fprintf(stderr, "Handle never closed: %s, opened ", record.object->Kind());
        PrintOpener(record.opener);
        std::fputc('\n', stderr);
    }
}

HANDLE OpenHandle(std::shared_ptr<KernelObject> object, const void* opener)
{
    auto* record = new HandleRecord{std::move(object), opener};
    std::lock_guard lock(tableLock);
    nextHandle += 4;
    Table().emplace(nextHandle, HiddenAddress(record));
    return reinterpret_cast<HANDLE>(nextHandle);
}

std::shared_ptr<KernelObject> FindKernelObject(HANDLE handle)
{
    std::lock_guard lock(tableLock);
    const HandleRecord* record = FindRecord(handle);
    return record ? record->object : nullptr;
}

bool CloseKernelHandle(HANDLE handle)
{
    std::unique_ptr<HandleRecord> closing; // deleted outside the lock
    std::lock_guard lock(tableLock);
    closing.reset(FindRecord(handle));
    if (!closing)
        return false;
    Table().erase(reinterpret_cast<std::uintptr_t>(handle));
    return true;
}

} // namespace port

BOOL CloseHandle(HANDLE handle) { return port::CloseKernelHandle(handle) ? TRUE : FALSE; }
