/*
 * Checks a polyline path: the running lengths its points carry, and the positions, directions and
 * nearest-point fractions worked out from them. A test fills a path, queries it at a share t of
 * its total length, and compares the answer with values worked out by hand. The loop flag changes
 * tangents and directions, but adds no closing edge to the length. The tables of cases run against
 * a single path, with just the flag changed between rows.
 */
#include "Engine/bspline.h"
#include "Engine/path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Clear comes first because a test may refill the same path. It also drops the loop flag, so the
// flag is set last.
void MakePath(Path& path, const std::vector<Vector3>& points, bool loop = false)
{
    path.Clear();
    for (const Vector3& p : points)
        path.AddPointV3(&p);
    path.SetLoop(loop);
}

// Allows 1e-5 per component, since divisions and square roots leave rounding in the floats. The
// text in what names the failing case.
void ExpectVector(const Vector3& actual, const Vector3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// Three edges of 10 give a length of 30. The closing edge from (0, 10, 0) to the origin counts for
// tangents on a loop, not for the length.
const std::vector<Vector3> square = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
// Each component of a unit vector at 45 degrees, about 0.7071.
const float halfRoot2 = std::sqrt(0.5f);

TEST(Path, CumulativeLengthsAndLinearEvaluation)
{
    Path path;
    MakePath(path, {{0, 0, 0}, {3, 4, 0}, {3, 4, 12}});
    EXPECT_EQ(path.GetPoint(0)->cumulativeLength, 0);
    EXPECT_EQ(path.GetPoint(1)->cumulativeLength, 5);
    EXPECT_EQ(path.GetPoint(2)->cumulativeLength, 17);
    EXPECT_EQ(path.GetLength(), 17);

    struct Case {
        float t;
        bool loop;
        Vector3 expected;
    };
    // With a length of 17, t = 0.5 is 8.5 along: 5 on the first segment, then 3.5 up the second.
    // Outside 0 to 1 the position is held at the nearer end, even on a loop, where 1.5 gives the
    // last point instead of wrapping.
    const Case cases[] = {
        {0.5f, false, {3, 4, 3.5f}}, {5.0f / 17, false, {3, 4, 0}}, {2.5f / 17, false, {1.5f, 2, 0}},
        {-1, false, {0, 0, 0}},      {2, false, {3, 4, 12}},        {-1, true, {0, 0, 0}},
        {2, true, {3, 4, 12}},       {1.5f, true, {3, 4, 12}},
    };
    for (const Case& c : cases) {
        path.SetLoop(c.loop);
        Vector3 p;
        path.EvaluateV3(c.t, &p);
        ExpectVector(p, c.expected, "Evaluate");
        Vector2 flat;
        path.EvaluateV2(c.t, &flat);
        // Exact equality: the flat call must give the very x and y of the full one, not merely
        // close values.
        EXPECT_EQ(flat.x, p.x);
        EXPECT_EQ(flat.y, p.y);
    }
}

TEST(Path, FewerThanTwoPointsEvaluateToTheOrigin)
{
    Path path;
    EXPECT_EQ(path.GetLength(), 0);
    path.AddPoint(7, 8, 9);
    EXPECT_EQ(path.GetLength(), 0);
    // Starts away from zero, so that an output left unwritten would fail.
    Vector3 p{1, 1, 1};
    path.EvaluateV3(0.5f, &p);
    ExpectVector(p, {0, 0, 0}, "one point");
    path.GetTangent(&p, 0);
    ExpectVector(p, {0, 0, 0}, "tangent of one point");
    path.EvaluateDirection(0.5f, &p);
    ExpectVector(p, {0, 0, 0}, "direction of one point");
}

TEST(Path, TangentsUseTheOtherEndOnlyOnALoop)
{
    Path path;
    Vector3 tangent;
    MakePath(path, square, true);
    // The closing edge runs along (0, -1) and the first along (1, 0). Their sum (1, -1), brought
    // to length 1, is the expected tangent.
    path.GetTangent(&tangent, 0);
    ExpectVector(tangent, {halfRoot2, -halfRoot2, 0}, "loop, first point: closing edge + first edge");
    path.GetTangent(&tangent, 3);
    ExpectVector(tangent, {-halfRoot2, -halfRoot2, 0}, "loop, last point: last edge + closing edge");

    path.SetLoop(false);
    path.GetTangent(&tangent, 0);
    ExpectVector(tangent, {1, 0, 0}, "open, first point: first edge twice");
    path.GetTangent(&tangent, 3);
    ExpectVector(tangent, {-1, 0, 0}, "open, last point: last edge twice");
    path.GetTangent(&tangent, 1);
    ExpectVector(tangent, {halfRoot2, halfRoot2, 0}, "inner point");
}

TEST(Path, DirectionBlendsFromPointTangentsToSegmentDirections)
{
    Path path;
    MakePath(path, square, true);
    // Half way between the segment direction (1, 0) and the unnormalised tangent sum (1, 1) lies
    // (1, 0.5), of length sqrt(1.25). Blending with the normalised tangent would give about (0.92,
    // 0.38) instead.
    const float fifth = 1 / std::sqrt(1.25f);
    struct Case {
        float t;
        bool loop;
        Vector3 expected;
    };
    // Unlike positions, directions wrap on a loop: 1.25 and -0.75 both become 0.25, which is 7.5
    // of 30.
    const Case cases[] = {
        {0, true, {halfRoot2, -halfRoot2, 0}},      // the point tangent
        {5.0f / 30, true, {1, 0, 0}},               // middle of the first segment
        {0.25f, true, {fifth, fifth / 2, 0}},       // three quarters: half way to the next tangent
        {1.25f, true, {fifth, fifth / 2, 0}},       // wrapped
        {-0.75f, true, {fifth, fifth / 2, 0}},      // wrapped from below
        {0, false, {1, 0, 0}},                      // open start: the first edge
        {1.25f, false, {-1, 0, 0}},                 // clamped to the end
        {25.0f / 30, false, {-1, 0, 0}},            // middle of the last segment
    };
    for (const Case& c : cases) {
        path.SetLoop(c.loop);
        Vector3 direction;
        path.EvaluateDirection(c.t, &direction);
        ExpectVector(direction, c.expected, "EvaluateDirection");
        Vector2 flat;
        path.EvaluateDirectionV2(c.t, &flat);
        EXPECT_EQ(flat.x, direction.x);
        EXPECT_EQ(flat.y, direction.y);
    }
}

TEST(Path, DirectionAtARepeatedEndPointStaysFinite)
{
    Path path;
    MakePath(path, {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}});
    Vector3 direction;
    path.EvaluateDirection(1, &direction);
    ExpectVector(direction, {0, 0, 0}, "both edges at the end are empty");
    // The blend leads towards the middle point, where an empty edge follows; it must add nothing
    // for the result to stay (1, 0, 0).
    path.EvaluateDirection(0.75f, &direction);
    ExpectVector(direction, {1, 0, 0}, "before the repeated point");
}

TEST(Path, NearestPointAndFraction)
{
    Path path;
    const Vector3 origin{0, 0, 0};
    EXPECT_EQ(path.FindNearestPoint(&origin), -1);
    EXPECT_EQ(path.GetFraction(&origin), 0);

    MakePath(path, {{-1, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(path.FindNearestPoint(&origin), 0) << "equal distances give the first";

    MakePath(path, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    struct Case {
        Vector3 q;
        float fraction;
    };
    // The nearest point alone does not settle the segment: (8, 2) is nearest to the point at 10
    // but projects onto the segment before it, giving 8 / 20.
    const Case cases[] = {
        {{15, 3, 0}, 0.75f}, // past the first segment's end, middle of the second
        {{8, 2, 0}, 0.4f},   // on the first segment
        {{12, 0, 0}, 0.6f},  // on the line: by distance, then onto the next segment
        {{8, 0, 0}, 0.4f},   // on the line, within the first segment
        {{-5, 4, 0}, 0},     // nearest to the first point
        {{30, 1, 0}, 1},     // beyond the end
    };
    for (const Case& c : cases)
        EXPECT_NEAR(path.GetFraction(&c.q), c.fraction, 1e-6f) << c.q.x << ", " << c.q.y;

    MakePath(path, {{5, 5, 0}, {5, 5, 0}});
    // Dividing by the total length here would be 0 / 0, so this case needs its own answer.
    EXPECT_EQ(path.GetFraction(&origin), 0) << "a path without length";
}

TEST(Path, CopyAndClear)
{
    Path source;
    MakePath(source, square, true);
    Path copy;
    // A point of its own, so that a count of 4 and not 5 shows that copying replaces.
    copy.AddPoint(1, 2, 3);
    copy.CopyFrom(source);
    ASSERT_EQ(copy.points.count, 4);
    EXPECT_TRUE(copy.loop);
    Vector3 p;
    copy.GetPointPosition(&p, 2);
    ExpectVector(p, {10, 10, 0}, "copied point");
    EXPECT_EQ(copy.GetLength(), 30);

    copy.Clear();
    EXPECT_EQ(copy.points.count, 0);
    EXPECT_FALSE(copy.loop);
    copy.AddPoint2(3, 4);
    copy.AddPoint2(0, 0);
    // The running length starts from 0 again after Clear; the old 30 must not carry over.
    EXPECT_EQ(copy.GetLength(), 5);
}

TEST(Path, SamplesASplineFromEndToEnd)
{
    BSpline spline;
    const std::vector<Vector3> controls = {{0, 0, 0}, {10, 20, 0}, {20, -20, 0}, {30, 0, 0}};
    for (const Vector3& c : controls)
        spline.AddPointV3(&c);
    Path path;
    path.SetLoop(true);
    path.SetFromSpline(&spline, 10);
    // Ten steps have eleven ends, counting both ends of the curve.
    ASSERT_EQ(path.points.count, 11);
    EXPECT_FALSE(path.loop);
    Vector3 p;
    path.GetPointPosition(&p, 0);
    ExpectVector(p, controls[0], "first sample");
    path.GetPointPosition(&p, 10);
    ExpectVector(p, controls[3], "last sample");
    for (std::int32_t i = 0; i < path.points.count; ++i) {
        path.GetPointPosition(&p, i);
        // The inner controls pull the curve without lying on it, so each sample stays more than
        // one unit from both.
        for (std::size_t inner : {1u, 2u})
            EXPECT_GT(LengthSquared(p - controls[inner]), 1.0f) << "sample " << i;
    }
}

} // namespace
