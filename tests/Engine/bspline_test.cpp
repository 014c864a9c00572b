/*
 * Evaluates splines of zero to 250 points and compares the results with values worked out by hand,
 * covering the end points, the curve between them and the cases with too few points for a cubic.
 */
#include "Engine/bspline.h"

#include <gtest/gtest.h>

namespace {

TEST(BSpline, FourPointsAreACubicBezier)
{
    BSpline spline;
    spline.AddPoint(0, 0, 0);
    spline.AddPoint(10, 20, 0);
    spline.AddPoint(20, -20, 4);
    spline.AddPoint(30, 0, 8);
    // At t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8, so x = (3*10 + 3*20 + 30) / 8 = 15. A t
    // outside 0 to 1 gives the nearer end point.
    struct Case {
        float t;
        Vector3 expected;
    };
    // B(t) = (1-t)^3 P0 + 3t(1-t)^2 P1 + 3t^2(1-t) P2 + t^3 P3
    const Case cases[] = {
        {-1, {0, 0, 0}},       {0, {0, 0, 0}},   {0.5f, {15, 0, 2.5f}}, {0.25f, {7.5f, 5.625f, 0.6875f}},
        {1, {30, 0, 8}},       {2, {30, 0, 8}},
    };
    for (const Case& c : cases) {
        Vector3 p;
        spline.Evaluate(c.t, &p);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.t;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.t;
        EXPECT_NEAR(p.z, c.expected.z, 1e-4f) << c.t;
    }
}

TEST(BSpline, TooFewPointsGiveTheOriginInside)
{
    BSpline spline;
    // Starts at ones so that a call leaving the output untouched cannot pass for the origin.
    Vector3 p{1, 1, 1};
    spline.Evaluate(0.5f, &p);
    EXPECT_EQ(p.x, 0);
    spline.Evaluate(1, &p);
    EXPECT_EQ(p.x, 0) << "no points at all";

    spline.AddPoint(1, 2, 3);
    spline.AddPoint(4, 5, 6);
    spline.AddPoint(7, 8, 9);
    spline.Evaluate(0.5f, &p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(p.z, 0);
    spline.Evaluate(0, &p);
    EXPECT_EQ(p.x, 1) << "the ends are still the end points";
    spline.Evaluate(1, &p);
    EXPECT_EQ(p.z, 9);

    spline.Clear();
    spline.Evaluate(0.5f, &p);
    EXPECT_EQ(p.x, 0);
}

TEST(BSpline, KnotsFollowThePointCount)
{
    // Evenly spaced points on a line: the inner curve runs x = (count - 3) t + 1.
    for (std::int32_t count : {10, 196, 250}) {
        BSpline spline;
        for (std::int32_t i = 0; i < count; ++i)
            spline.AddPoint(static_cast<float>(i), 0, 0);
        Vector3 p;
        // For 10 points the inner curve runs from x = 1 to x = 8, so its middle is 7 * 0.5 + 1 =
        // 4.5.
        spline.Evaluate(0.5f, &p);
        EXPECT_NEAR(p.x, (count - 3) * 0.5f + 1, 1e-3f) << count;
        EXPECT_EQ(p.y, 0) << count;
        EXPECT_EQ(spline.knots.count, count + 4) << count;
    }
}

} // namespace
