/*
 * Restricts the calling thread to one processor, the lowest one the process may run on, and
 * remembers the choice in chosenProcessorMask. Later calls change nothing while that processor
 * stays in the process mask.
 */
#include "Engine/Win32/gameprocess.h"

#include "Port/w32/affinity.h"
#include "Port/w32/lasterror.h"
#include "Port/w32/threads.h"
#include "Strevan/Common/exception.h"

#include <cstdint>

void GameProcess::SetupThreadAffinity()
{
    DWORD_PTR processMask = 0;
    DWORD_PTR systemMask = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &processMask, &systemMask)) {
        DebugPrint("GetProcessAffinityMask() failed: GetLastError()==%d\n", static_cast<int>(GetLastError()));
        return;
    }
    if (processMask == 0) {
        DebugPrint("GetProcessAffinityMask() succeeded, but process affinity was zero.\n");
        return;
    }
    if ((processMask & chosenProcessorMask) != 0)
        return;

    DebugPrint("SetupThreadAffinity(): process=0x%lx, system=0x%lx\n", static_cast<unsigned long>(processMask),
               static_cast<unsigned long>(systemMask));
    // A value and its two's complement negative share only the lowest set bit: for binary 1100 the
    // negative ends in 0100, so the result is 0100, the third processor.
    chosenProcessorMask = processMask & (~processMask + 1);
    HANDLE thread = GetCurrentThread();
    DebugPrint("SetThreadAffinityMask(0x%lx,0x%lx) ... ", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(thread)),
               static_cast<unsigned long>(chosenProcessorMask));
    if (SetThreadAffinityMask(thread, chosenProcessorMask))
        DebugPrint("succeeded\n");
    else
        DebugPrint("failed: GetLastError()==%d\n", static_cast<int>(GetLastError()));
}
