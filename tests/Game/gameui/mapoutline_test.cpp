#include "Game/gameui/mapoutline.h"

#include "Engine/path.h"

#include "support/outlinerecords.h"

#include <gtest/gtest.h>

#include <cmath>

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
