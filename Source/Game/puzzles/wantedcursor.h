#pragma once
// The cursor a puzzle asks for at the end of its input: the one it wants again at
// priority 0, or, wanting none, the cursor dropped unless someone asked for it this
// frame.
#include "Engine/Input/mousedevice.h"

#include <cstdint>

inline void RequestWantedCursor(MouseDevice& mouse, std::int32_t wanted)
{
    if (wanted != 0)
        mouse.SetCursor(wanted, 0);
    else
        mouse.ClearUnsetCursor();
}
