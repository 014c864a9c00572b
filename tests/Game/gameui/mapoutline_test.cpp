#include "Game/gameui/mapoutline.h"

#include "Engine/path.h"
#include "Game/effects/effecthelpers.h"

#include "support/outlinerecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr float cx = 200;
constexpr float cy = 150;
constexpr float radius = 60;

bool Build(const std::vector<std::uint8_t>& bytes, Path& outline, Vector3& centre)
{
    return BuildMapOutline(bytes.data(), static_cast<std::int32_t>(bytes.size()), outline, centre);
}

float FarthestFromCentre(const Path& outline)
{
    float farthest = 0;
    for (std::int32_t i = 0; i < outline.points.count; ++i) {
        Vector3 p;
        outline.GetPointPosition(&p, i);
        farthest = std::max(farthest, std::hypot(p.x - cx, p.y - cy));
    }
    return farthest;
}

} // namespace

TEST(BuildMapOutline, EitherWayRoundGivesTheSameInsideTest)
{
    // The apothem of the octagon: an edge's midpoint lies this far from the centre.
    const float apothem = radius * std::cos(3.14159265f / 8);
    for (bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
        Path outline;
        Vector3 centre;
        ASSERT_TRUE(Build(OutlineRecords(Octagon(cx, cy, radius, clockwise)), outline, centre));
        EXPECT_EQ(outline.points.count, outlineSamples);
        EXPECT_TRUE(outline.loop);
        EXPECT_NEAR(centre.x, cx, 0.5f);
        EXPECT_NEAR(centre.y, cy, 0.5f);
        EXPECT_TRUE(OutlineContains(outline, cx, cy));
        for (int k = 0; k < 8; ++k) {
            // Toward each corner and each edge's middle: 5 px inside is in, 5 px outside out.
            const float angle = static_cast<float>(k) * 3.14159265f / 4 + 3.14159265f / 8;
            const float dx = std::cos(angle);
            const float dy = std::sin(angle);
            EXPECT_TRUE(OutlineContains(outline, cx + dx * (apothem - 5), cy + dy * (apothem - 5))) << k;
            EXPECT_FALSE(OutlineContains(outline, cx + dx * (apothem + 5), cy + dy * (apothem + 5))) << k;
        }
    }
}

TEST(BuildMapOutline, ASpikeIsThinnedAway)
{
    std::vector<OutlinePoint> points = Octagon(cx, cy, radius, false);
    // Out and straight back between two corners.
    const OutlinePoint a = points[2];
    const OutlinePoint b = points[3];
    points.insert(points.begin() + 3, {(a.x + b.x) / 2 - 200, (a.y + b.y) / 2 - 200});
    Path outline;
    Vector3 centre;
    ASSERT_TRUE(Build(OutlineRecords(points), outline, centre));
    EXPECT_LE(FarthestFromCentre(outline), radius + 0.01f);
    EXPECT_TRUE(OutlineContains(outline, cx, cy));
}

TEST(BuildMapOutline, TooLittleDataGivesNoOutline)
{
    const std::vector<std::uint8_t> twoRecords = OutlineRecords({{0, 0}, {50, 0}});
    // Every corner of a triangle is sharper than a right angle: nothing is left.
    const std::vector<std::uint8_t> triangle = OutlineRecords({{0, 0}, {100, 0}, {50, 80}});
    const std::vector<std::uint8_t> eightBytes(8, 0x40);
    for (const auto* bytes : {&twoRecords, &triangle, &eightBytes}) {
        Path outline;
        Vector3 centre{1, 1, 1};
        EXPECT_FALSE(Build(*bytes, outline, centre));
        EXPECT_EQ(outline.points.count, 0);
        EXPECT_FALSE(OutlineContains(outline, 50, 20));
    }
    Path outline;
    Vector3 centre;
    EXPECT_FALSE(BuildMapOutline(nullptr, 0, outline, centre));
}

namespace {

// The thinning as stated: one point at a time erased from the list, the same index
// examined again.
std::vector<Vector3> ThinOneAtATime(std::vector<Vector3> points, float threshold)
{
    std::size_t i = 0;
    while (i < points.size()) {
        const std::size_t n = points.size();
        const Vector3 d1 = points[i == 0 ? n - 1 : i - 1] - points[i];
        const Vector3 d2 = points[i + 1 == n ? 0 : i + 1] - points[i];
        const float cosine = std::clamp(Dot(Normalized(d1), Normalized(d2)), -1.0f, 1.0f);
        if (std::acos(cosine) < 3.14159265f / 2 || Length(d1) + Length(d2) < threshold)
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    return points;
}

} // namespace

TEST(ThinOutline, KeepsWhatErasingOnePointAtATimeKeeps)
{
    // Rough rings with spikes, crowds and repeated points, so that drops happen at the
    // first and the last index, where the walk wraps round.
    std::mt19937 random(83);
    std::uniform_real_distribution<float> jitter(-1, 1);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const int count = 3 + round % 40;
        std::vector<Vector3> points;
        for (int k = 0; k < count; ++k) {
            const float angle = 6.2831853f * static_cast<float>(k) / static_cast<float>(count);
            const float r = 50 + 30 * jitter(random);
            points.push_back(Vector3{r * std::cos(angle), r * std::sin(angle), 0});
            if (jitter(random) > 0.6f)
                points.push_back(points.back());
        }
        const float threshold = 40 * (jitter(random) + 1);
        std::vector<Vector3> thinned = points;
        ThinOutline(thinned, threshold);
        const std::vector<Vector3> expected = ThinOneAtATime(points, threshold);
        ASSERT_EQ(thinned.size(), expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k) {
            EXPECT_EQ(thinned[k].x, expected[k].x) << k;
            EXPECT_EQ(thinned[k].y, expected[k].y) << k;
        }
    }
}

TEST(BuildMapOutline, ALongCrowdedOutlineIsThinnedInOnePass)
{
    // 300,000 records a hundredth of a pixel apart, then one far away that makes the
    // spacing threshold large: every near record is crowded and dropped from the front,
    // which erasing one at a time makes quadratic.
    std::vector<OutlinePoint> points;
    for (int k = 0; k < 300000; ++k)
        points.push_back({static_cast<float>(k) * 0.01f, 0});
    points.push_back({0, 1e9f});
    const std::vector<std::uint8_t> bytes = OutlineRecords(points);
    Path outline;
    Vector3 centre;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Build(bytes, outline, centre));
    // Half a second under the sanitizers in one pass; erasing one at a time takes minutes.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}
