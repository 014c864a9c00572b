#pragma once
// Small sums the set pieces and the battles share: degrees, squares and random draws.
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"

// One degree in radians.
inline constexpr float degree = pi / 180;

inline float Squared(float x) { return x * x; }

// The next fraction from the game's random numbers.
inline float Draw() { return globalRng.NextFloat(); }
