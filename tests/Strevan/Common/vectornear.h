#pragma once
// Vectors compared coordinate by coordinate, for the maths tests.
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/vector.h"

#include <gtest/gtest.h>

inline void ExpectNear(const Vector3& v, float x, float y, float z, float tolerance = 1e-4f)
{
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}
