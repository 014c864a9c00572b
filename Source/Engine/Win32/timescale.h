#pragma once
// How fast game time runs against the clock: every consumer of a frame's interval
// multiplies it by this. The scene director sets it; 1 in normal play.
inline float TimeScale = 1.0f;
