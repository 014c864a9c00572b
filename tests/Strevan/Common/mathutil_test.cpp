/*
 * Pins the edge cases of the scalar helpers: where zero begins, which sign zero takes, how angles
 * turn and how a phase picks a frame. Literal inputs are compared with worked results, exactly
 * where no rounding is expected and otherwise within a tolerance. The tests share no changing
 * state.
 */
#include "Strevan/Common/mathutil.h"
#include "vectornear.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float mathTolerance = 1e-6f;

TEST(IsNearZero, BoundsAreExcluded)
{
    const float bound = std::ldexp(1.0f, -23);
    EXPECT_TRUE(IsNearZero(0.0f));
    EXPECT_TRUE(IsNearZero(-0.0f));
    // The largest float below 2^-23, so this line and the next fix the limit to a single step.
    EXPECT_TRUE(IsNearZero(std::nextafter(bound, 0.0f)));
    EXPECT_FALSE(IsNearZero(bound));
    EXPECT_FALSE(IsNearZero(-bound));
}

TEST(SignOf, ZeroCountsAsPositive)
{
    EXPECT_EQ(SignOf(-0.0f), 1.0f);
    EXPECT_EQ(SignOf(0.0f), 1.0f);
    EXPECT_EQ(SignOf(-1e-30f), -1.0f);
}

TEST(ClampFloat, LowerBoundWinsWhenTheBoundsCross)
{
    float v = 5;
    ClampFloat(v, 0, 3);
    EXPECT_EQ(v, 3);
    ClampFloat(v, 4, 10);
    EXPECT_EQ(v, 4);
    ClampFloat(v, 6, 2);
    EXPECT_EQ(v, 6);
}

TEST(DegToRad, HalfTurnIsPi)
{
    EXPECT_NEAR(DegToRad(180), pi, mathTolerance);
    EXPECT_NEAR(DegToRad(-90), -pi / 2, mathTolerance);
}

TEST(Atan2Safe, NearZeroXGivesHalfPi)
{
    struct Case {
        float x, y, angle;
    };
    // With x near zero the result is pi/2 for positive y and -pi/2 otherwise, so 0, 0 gives -pi/2.
    const Case cases[] = {
        {0, 0, -pi / 2}, {1e-8f, 1, pi / 2}, {-1e-8f, -1, -pi / 2}, {1, 1, pi / 4}, {-1, 0, pi}, {1, -1, -pi / 4},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Atan2Safe(c.x, c.y), c.angle, mathTolerance) << c.x << ", " << c.y;
}

TEST(Rotate2D, TurnsClockwiseOnScreen)
{
    float x = 1, y = 0;
    Rotate2D(pi / 2, x, y);
    EXPECT_NEAR(x, 0, mathTolerance);
    EXPECT_NEAR(y, -1, mathTolerance);

    x = 3, y = 4;
    Rotate2D(pi, x, y);
    EXPECT_NEAR(x, -3, 1e-5f);
    EXPECT_NEAR(y, -4, 1e-5f);
}

TEST(PhaseToIndex, WholePhasesShowTheLastFrame)
{
    struct Case {
        float phase;
        int n, index;
    };
    // The fraction times n gives the index: 1.25 leaves 0.25, times 4 is 1. Positive whole phases
    // give n - 1, while 0 and -1 give 0.
    const Case cases[] = {
        {0.5f, 4, 2},  {1.0f, 4, 3}, {1.25f, 4, 1}, {-0.25f, 4, 3}, {0, 4, 0},       {0.7f, 1, 0},
        {-1.0f, 4, 0}, {2.0f, 4, 3}, {0.99f, 4, 3}, {3.5f, 0, 0},   {1e12f, 4, 3},   {0.3f, 10, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PhaseToIndex(c.phase, c.n), c.index) << c.phase << ", " << c.n;
}

} // namespace
