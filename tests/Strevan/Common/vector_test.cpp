#include "Strevan/Common/vector.h"
#include "vectornear.h"

#include <gtest/gtest.h>

namespace {

constexpr float vectorTolerance = 1e-5f;

TEST(Vector3, RotateAroundAxisUsesTheAxisAsGiven)
{
    Vector3 v{1, 0, 0};
    Vector3::RotateAroundAxis(pi / 2, {0, 0, 1}, v);
    ExpectNear(v, 0, -1, 0, vectorTolerance);

    // A longer axis scales the cross term and the part along the axis.
    v = {1, 0, 0};
    Vector3::RotateAroundAxis(pi / 2, {0, 0, 2}, v);
    ExpectNear(v, 0, -2, 0, vectorTolerance);

    // A vector along a unit axis stays; a full turn restores any vector.
    v = {0, 3, 0};
    Vector3::RotateAroundAxis(1.0f, {0, 1, 0}, v);
    ExpectNear(v, 0, 3, 0, vectorTolerance);
    v = {1, 2, 3};
    Vector3::RotateAroundAxis(2 * pi, {0.6f, 0, 0.8f}, v);
    ExpectNear(v, 1, 2, 3, vectorTolerance);
}

TEST(Vector2, AngleIsAtan2OfYOverX)
{
    EXPECT_NEAR(Vector2::Angle({1, 0}), 0, vectorTolerance);
    EXPECT_NEAR(Vector2::Angle({0, 1}), pi / 2, vectorTolerance);
    EXPECT_NEAR(Vector2::Angle({0, 0}), -pi / 2, vectorTolerance);
    EXPECT_NEAR(Vector2::Angle({-1, -1}), -3 * pi / 4, vectorTolerance);
}

TEST(IntersectSegments, CrossingPointAndFractions)
{
    struct Case {
        Vector2 p0, d0, p1, p2;
        bool crosses;
        float t, u;
        Vector2 crossing;
    };
    const Case cases[] = {
        {{0, 0}, {10, 0}, {5, -5}, {5, 5}, true, 0.5f, 0.5f, {5, 0}},
        // Fractions are not limited to the segments.
        {{0, 0}, {1, 1}, {4, 0}, {4, 1}, true, 4, 4, {4, 4}},
        {{2, 3}, {0, -2}, {0, 0}, {4, 0}, true, 1.5f, 0.5f, {2, 0}},
        // Parallel lines, and a degenerate second segment.
        {{0, 0}, {1, 2}, {5, 5}, {6, 7}, false, 0, 0, {6, 7}},
        {{0, 0}, {1, 0}, {5, 5}, {5, 5}, false, 0, 0, {5, 5}},
    };
    for (const Case& c : cases) {
        Vector2 p2 = c.p2;
        float t = -1, u = -1;
        EXPECT_EQ(IntersectSegments(c.p0, c.d0, c.p1, p2, t, u), c.crosses);
        EXPECT_NEAR(t, c.t, vectorTolerance);
        EXPECT_NEAR(u, c.u, vectorTolerance);
        EXPECT_NEAR(p2.x, c.crossing.x, vectorTolerance);
        EXPECT_NEAR(p2.y, c.crossing.y, vectorTolerance);
    }
}

} // namespace
