#pragma once
// The drift across the screen of a cloud in a drifting bank, by its depth fraction c (0 at
// the near edge of the bank, 1 at the far one): the bank drifts in bands of depth, right at
// 400 a second and left at 400 a second by turns, eight and a half bands deep.
#include "Strevan/Common/mathutil.h"

#include <cmath>

inline float BandDrift(float c)
{
    const float band = 0.5f - 0.5f * std::cos(17 * pi * c);
    return 400 - 800 * band * band;
}
