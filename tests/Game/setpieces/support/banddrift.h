#pragma once
// The drift of a cloud in a drifting bank (the cottage's smoke, the forest's fog), by its
// depth fraction c (0 at the near edge of the bank, 1 at the far one): across the screen by
// bands of depth, right at 400 a second and left at 400 a second by turns, eight and a half
// bands deep; up or down at up to 100 a second and towards the viewer at up to 200 a second;
// spinning up to 2 degrees a second either way.
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/vector.h"

#include <gtest/gtest.h>

#include <cmath>

inline float BandDrift(float c)
{
    const float band = 0.5f - 0.5f * std::cos(17 * pi * c);
    return 400 - 800 * band * band;
}

inline void ExpectBankDrift(const Vector3& velocity, float spin, float c)
{
    EXPECT_NEAR(velocity.x, BandDrift(c), 0.01f);
    EXPECT_GE(velocity.y, -100);
    EXPECT_LT(velocity.y, 100);
    EXPECT_GE(velocity.z, -200);
    EXPECT_LT(velocity.z, 0);
    EXPECT_LE(std::abs(spin), DegToRad(2) + 1e-6f);
}
