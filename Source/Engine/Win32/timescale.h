#pragma once
// How fast game time runs against the clock: every consumer of a frame's interval
// multiplies it by this. The scene director sets it; 1 in normal play.
#include "Strevan/Win32/clock.h"

inline float TimeScale = 1.0f;

// The frame's length in game seconds: the timer's elapsed time at the time scale.
inline float FrameSeconds(const Timer& frame)
{
    return frame.GetDeltaSeconds() * TimeScale;
}
