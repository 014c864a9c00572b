#include "Game/puzzles/blobs.h"

#include "Engine/layermanager.h"
#include "Game/scenes/scenefixture.h"
#include "Game/effects/support/particletravel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr float step = 0.01f;
const Vector3 centre{Blob::centreX, Blob::centreY, 0};

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A group of drops on a seeded generator with the stir sound loaded; the steps move the
// sound clock on with them.
class BlobsTest : public SceneFixture {
protected:
    LayerManager layers;
    Blobs group;

    void SetUp() override
    {
        AddSound("sfx.stir", 0.5);
        group.Setup(0xFFFF3E2A, &layers);
    }

    // Every drop at rest at the point plus its offset, with the given radius.
    void Place(std::initializer_list<Vector3> offsets, float radius = 30)
    {
        std::int32_t i = 0;
        for (const Vector3& offset : offsets) {
            Blob& drop = group.blobs[i++];
            drop.position = centre + offset;
            drop.velocity = drop.force = Vector3{0, 0, 0};
            drop.radius = drop.targetRadius = radius;
        }
    }
    // Steps as the cauldron runs them, the pointer pushing from the point when given.
    void Run(float seconds, Blobs* other = nullptr)
    {
        for (float t = 0; t < seconds; t += step) {
            group.Interact(group, step);
            if (other)
                group.Interact(*other, step);
            group.Step(step);
            group.Update(step);
            sound.Step(step);
        }
    }
    int StirsPlaying()
    {
        const auto plays = sound.Playing();
        return static_cast<int>(std::count_if(plays.begin(), plays.end(), [](const SoundLog::Play& p) { return p.name == "sfx.stir"; }));
    }
};

TEST_F(BlobsTest, SpringGrowsAndFalloffShrinksWithDistanceUpToTheRange)
{
    struct Case {
        float distance;
        float spring; // of the force vector
        float falloff;
    };
    const Case cases[] = {
        {0, 0, 0.75f},
        {50, 0.5f, 0.75f / 16},
        {100, 1, 0},
        {129, 1.29f, 0.75f * 0.29f * 0.29f * 0.29f * 0.29f}, // within range plus radius
        {131, 0, 0},
    };
    Blob& drop = group.blobs[0];
    drop.radius = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        drop.position = Vector3{c.distance, 0, 0};
        drop.force = Vector3{0, 0, 0};
        drop.AddSpringForce(Vector3{0, 0, 0}, Vector3{10, 0, 0}, 100);
        EXPECT_NEAR(drop.force.x, 10 * c.spring, 1e-4f);
        drop.force = Vector3{0, 0, 0};
        drop.AddFalloffForce(Vector3{0, 0, 0}, Vector3{10, 0, 0}, 100);
        EXPECT_NEAR(drop.force.x, 10 * c.falloff, 1e-4f);
    }
}

// A drop driven outward stays on the circle of 240 less its radius and keeps no speed
// across it; its speed along the wall stays.
TEST_F(BlobsTest, TheWallHoldsADropAndTakesItsOutwardSpeed)
{
    Blob& drop = group.blobs[0];
    drop.radius = drop.targetRadius = 30;
    drop.position = centre + Vector3{215, 0, 0};
    drop.velocity = Vector3{300, 100, 0};
    drop.Integrate(step);
    EXPECT_LE(drop.velocity.x, 0) << "no outward speed left";
    EXPECT_GT(drop.velocity.x, -1) << "only the drag's";
    EXPECT_GT(drop.velocity.y, 90);
    for (int i = 0; i < 200; ++i) {
        drop.force = Vector3{3000, 0, 0};
        drop.Integrate(step);
        ASSERT_LE(Length(drop.position - centre), 210 + 1) << "step " << i;
    }
}

// Drops swell with their clump: 26 pixels alone, 34 in a clump of five or more.
TEST_F(BlobsTest, ADropsRadiusFollowsItsClump)
{
    Place({{-3, 0, 0}, {3, 0, 0}, {0, 3, 0}, {0, -3, 0}, {2, 2, 0}, {-160, 0, 0}, {160, 0, 0}, {0, -170, 0}});
    group.Begin();
    Run(3);
    EXPECT_FLOAT_EQ(group.appearance, 1);
    for (int i = 0; i < Blobs::dropCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(group.blobs[i].radius, i < 5 ? 34 : 26, 0.05f);
    }
}

// Clumps of one colour that touch are one clump in that very step, and its first drop
// holds the whole count.
TEST_F(BlobsTest, TouchingClumpsLabelAsOneAtOnce)
{
    Place({{-100, 0, 0}, {-90, 0, 0}, {-100, 10, 0}, {-90, 10, 0}, {100, 0, 0}, {90, 0, 0}, {100, 10, 0}, {90, 10, 0}});
    group.Step(step);
    EXPECT_EQ(group.blobs[0].clumpCount, 4);
    EXPECT_EQ(group.blobs[4].clumpNumber, 1);
    for (int i = 4; i < 8; ++i)
        group.blobs[i].position.x -= 170;
    group.Step(step);
    EXPECT_EQ(group.blobs[0].clumpCount, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(group.blobs[i].clumpNumber, 0) << i;
}

// A clump that splits and joins every step asks for the stir sound each time; it starts
// once in 0.1 s at most.
TEST_F(BlobsTest, TheStirSoundIsRateLimited)
{
    Place({{-100, 0, 0}, {-90, 0, 0}, {-100, 10, 0}, {-90, 10, 0}, {100, 0, 0}, {90, 0, 0}, {100, 10, 0}, {90, 10, 0}});
    for (int i = 0; i < 30; ++i) {
        const float shift = i % 2 == 0 ? -170.0f : 170.0f;
        for (int d = 4; d < 8; ++d)
            group.blobs[d].position.x += shift;
        group.Step(step);
        sound.Step(step);
    }
    EXPECT_GE(StirsPlaying(), 2);
    EXPECT_LE(StirsPlaying(), 3) << "0.3 s of changes";
}

// Shown but not started: no push, no pull, and the drops stay invisible.
TEST_F(BlobsTest, AStillGroupIsNeitherPushedNorPulledAndStaysUnseen)
{
    Place({{0, 0, 0}, {20, 0, 0}, {-20, 0, 0}, {0, 20, 0}, {0, -20, 0}, {100, 0, 0}, {-100, 0, 0}, {0, 100, 0}});
    ASSERT_EQ(group.state, 0);
    Blobs others;
    others.Setup(0xFF2A7FFF, &layers);
    others.Begin();
    for (int i = 0; i < Blobs::dropCount; ++i)
        others.blobs[i].position = centre + Vector3{5, 5, 0};
    for (int i = 0; i < 100; ++i) {
        group.PushFrom(centre + Vector3{10, 0, 0}, 1200, 180);
        Run(step, &others);
    }
    group.Update(0.5f);
    for (int i = 0; i < Blobs::dropCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Length(group.blobs[i].velocity), 0);
        EXPECT_EQ(group.blobs[i].sprite.GetAlpha(0), 0);
    }
    EXPECT_EQ(group.appearance, 0);
}

// With two membranes free, eight lone drops get two membranes and the rest none.
TEST_F(BlobsTest, ClumpsBeyondTheFreeMembranesGoBare)
{
    Place({{-200, 0, 0}, {-140, 0, 0}, {-80, 0, 0}, {-20, 0, 0}, {40, 0, 0}, {100, 0, 0}, {160, 0, 0}, {0, 150, 0}});
    for (int i = 0; i < Blobs::membraneCount - 2; ++i) {
        BlobMembrane& membrane = group.membranes[i];
        membrane.slotState = BlobMembrane::fading;
        membrane.mask = 1u << 20;
        membrane.distortion.SetFade(0.7f);
    }
    group.Begin();
    group.Step(step);
    int wrapping = 0;
    for (int i = 0; i < Blobs::membraneCount; ++i)
        wrapping += group.membranes[i].slotState == BlobMembrane::wrapping ? 1 : 0;
    EXPECT_EQ(wrapping, 2);
}

// Drops on one point, and the pointer on them, give no direction: nothing turns NaN.
TEST_F(BlobsTest, DropsOnOnePointStayFinite)
{
    Place({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    Blobs others;
    others.Setup(0xFF22A087, &layers);
    others.Begin();
    for (int i = 0; i < Blobs::dropCount; ++i)
        others.blobs[i].position = centre;
    group.Begin();
    for (int i = 0; i < 100; ++i) {
        group.PushFrom(centre, 1200, 180);
        Run(step, &others);
        group.Update(step);
    }
    for (int i = 0; i < Blobs::dropCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(IsFinite(group.blobs[i].position));
        EXPECT_TRUE(IsFinite(group.blobs[i].velocity));
        EXPECT_TRUE(std::isfinite(group.blobs[i].radius));
    }
}

// A drop near the rim sheds its ripples towards the cauldron's middle (640, 340): the ripple
// angle points from the drop to the middle, at (1 - e)^2 x 60 px/s with e the drop's
// nearness to the middle.
TEST_F(BlobsTest, RipplesLeaveTowardsTheMiddle)
{
    Blob& drop = group.blobs[0];
    drop.position = centre + Vector3{0, 210, 0};
    const auto run = [&](float seconds) {
        for (float t = 0; t < seconds; t += step)
            drop.Update(step);
    };
    run(1);
    const Vector3 way = ParticleTravel(drop.ripples, 0, 0.5f, run);
    EXPECT_LT(way.y, -1) << "up, towards the middle";
    EXPECT_NEAR(way.x, 0, 0.1f);
}

} // namespace
