#pragma once
// The named mutex that keeps a second copy of the game from running, held from
// construction and released and closed on destruction, however the run ends.
#include "Port/w32/types.h"

class InstanceLock {
public:
    explicit InstanceLock(const char* name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when another instance holds the name or the mutex could not be made.
    bool IsHeld() const { return held; }

private:
    HANDLE mutex;
    bool held;
};
