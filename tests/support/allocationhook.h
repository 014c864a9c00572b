/*
 * Construction arms the hook and destruction disarms it; copying is deleted because the end of a
 * copy would disarm it too early.
 */
#pragma once
// Arms the port's allocation hook for one scope.
#include "Port/w32/allocation.h"

class ScopedAllocationHook {
public:
    explicit ScopedAllocationHook(long failAt = 0) { port::AllocationHook::Arm(failAt); }
    ~ScopedAllocationHook() { port::AllocationHook::Disarm(); }
    ScopedAllocationHook(const ScopedAllocationHook&) = delete;
    ScopedAllocationHook& operator=(const ScopedAllocationHook&) = delete;

    long Calls() const { return port::AllocationHook::Calls(); }
};
