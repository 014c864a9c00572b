#pragma once
// Small sums the set pieces and the battles share: degrees and squares.
#include "Strevan/Common/mathutil.h"

// One degree in radians.
inline constexpr float degree = pi / 180;

inline float Squared(float x) { return x * x; }
