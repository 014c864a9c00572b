#pragma once
// The heap under every pool and string. Tests can count the calls and make one fail.
#include <cstddef>

namespace port {

void* Malloc(std::size_t size);
void* Realloc(void* block, std::size_t size);
void Free(void* block);

// Test aid: counts Malloc and Realloc calls; the call numbered failAt (1-based,
// counted from Arm) returns null. failAt 0 counts without failing.
struct AllocationHook {
    static void Arm(long failAt = 0);
    static void Disarm();
    static long Calls();
};

} // namespace port
