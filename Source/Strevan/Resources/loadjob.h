#pragma once
// One call of ResourceLoader::Load: what its thread needs, kept in the loader's job
// list until the next Load or FinalizeLoading finds the thread ended.
#include "Port/w32/types.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/widestring.h"
#include "Strevan/Resources/defaultcallback.h"

#include <cstdint>

struct LoadJob {
    ILoadCallback* callback = nullptr; // the caller's, or ownCallback
    DefaultCallback ownCallback;
    WideString script;
    MemPodPool<std::uint8_t> key; // the archive key as it was when the job started
    DWORD threadId = 0;
    HANDLE thread = nullptr;

    bool UsesOwnCallback() const { return callback == &ownCallback; }
};

// The job's thread: loads every entry of the script, one job at a time.
DWORD LoadResourceMain(void* job);
