#pragma once
// The engine's process object. This much of it deals with the machine: the per-user
// data folder and pinning the main thread to one processor.
#include "Port/w32/types.h"
#include "Strevan/Common/narrowstring.h"

#include <cstdint>

inline constexpr const char* gameProcessSource = "Source/Engine/Win32/gameprocess";

class GameProcess {
public:
    // The processor SetupThreadAffinity pinned the main thread to (one bit); 0 before.
    DWORD_PTR chosenProcessorMask = 0;

    // The folder where saves live: "<user data>\Lumenway\<vendor>\<short title>\",
    // made when missing, else the current directory followed by '\'. A vendor name or
    // title that is not a plain folder name is refused with a warning. The folder also
    // receives the crash text.
    static void FindDataFolder(const char* vendorName, const char* shortTitle, NarrowString& out);

    // Pins the calling thread to the lowest processor the process may use, unless it
    // runs on a processor the process may still use.
    void SetupThreadAffinity();
};
