/*
 * Forwards to the C heap, but first passes Malloc and Realloc through one shared counter that can
 * turn a chosen call into a null result. While the hook is not armed, calls are neither counted
 * nor failed.
 */
#include "Port/w32/allocation.h"

#include <atomic>
#include <cstdlib>

namespace port {
namespace {
std::atomic<bool> armed{false};
std::atomic<long> calls{0};
std::atomic<long> failAtCall{0};

bool NextCallFails()
{
    if (!armed.load(std::memory_order_relaxed))
        return false;
    // fetch_add returns the old count, so adding 1 numbers the calls from 1: failAt 3 fails the
    // third call, and 0 matches none.
    const long n = calls.fetch_add(1) + 1;
    return n == failAtCall.load();
}
}

void* Malloc(std::size_t size) { return NextCallFails() ? nullptr : std::malloc(size); }

void* Realloc(void* block, std::size_t size)
{
    if (NextCallFails()) {
        // As a failed realloc: the old block stays allocated, so it must not leak.
        std::free(block);
        return nullptr;
    }
    return std::realloc(block, size);
}

void Free(void* block) { std::free(block); }

void AllocationHook::Arm(long failAt)
{
    calls = 0;
    failAtCall = failAt;
    armed = true;
}

void AllocationHook::Disarm() { armed = false; }

long AllocationHook::Calls() { return calls.load(); }

} // namespace port
