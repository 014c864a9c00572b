#include "Game/effects/acquireitemeffect.h"

#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class AcquireItemEffectTest : public EffectFixture {
protected:
    EffectDriver driver{shader};
    AcquireItemEffect effect;
    TextureGrid* picture = AddGrid("test.inv_key", 64, 48);
    MaskResource* mask = AddMask("mask.test.inv_key", 2, 1, {255, 255});

    AcquireItemEffectTest()
    {
        AddGrid("hint_slash", 32, 8);
        AddGrid("star6", 16, 16);
    }

    void StartFlight(bool quick, float fromX = 300, float fromY = 500, float toX = 900, float toY = 700)
    {
        effect.Start(picture, mask, fromX, fromY, toX, toY, 0.5f, quick, 0);
    }

    // Frames until the state differs from the one given; false when it never did.
    bool RunUntilStateLeaves(std::int32_t state, std::int32_t maxFrames = 600)
    {
        for (std::int32_t i = 0; i < maxFrames && effect.state == state; ++i)
            driver.Run(effect, 1);
        return effect.state != state;
    }

    struct Change {
        std::int32_t state;
        float at; // seconds since the start
    };

    // Every state the effect passes through until it is idle, with the time it entered
    // it; IsFlying is checked against the state on the way.
    std::vector<Change> Timeline()
    {
        std::vector<Change> changes{{effect.state, 0}};
        for (std::int32_t i = 1; i <= 600 && effect.IsActive(); ++i) {
            driver.Run(effect, 1);
            EXPECT_EQ(effect.IsFlying(), effect.state == 0 || effect.state == 1) << "state " << effect.state;
            if (effect.state != changes.back().state)
                changes.push_back({effect.state, static_cast<float>(i) * EffectDriver::frameSeconds});
        }
        return changes;
    }
};

TEST_F(AcquireItemEffectTest, NormalAndQuickFlightsRunTheirStatesOnTime)
{
    struct Case {
        bool quick;
        std::vector<std::int32_t> states;
        std::vector<float> entered;   // of each state after 100
        float idleMin, idleMax;       // seconds
    };
    // Normal: 0.65 s pop-up, 0.85 s flight, then until the trail has faded (1.5 s +
    // 1.2 s) and its particles are gone. Quick: 0.35 s flight, idle on the first
    // landed update.
    const Case cases[] = {
        {false, {100, 0, 1, 2, -1}, {EffectDriver::frameSeconds, 0.65f, 1.5f}, 2.7f, 2.7f + 2.2f},
        {true, {100, 1, 2, -1}, {EffectDriver::frameSeconds, 0.35f}, 0.35f + EffectDriver::frameSeconds, 0.35f + 3 * EffectDriver::frameSeconds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quick ? "quick" : "normal");
        StartFlight(c.quick);
        const auto changes = Timeline();
        ASSERT_EQ(changes.size(), c.states.size());
        for (std::size_t i = 0; i < changes.size(); ++i)
            EXPECT_EQ(changes[i].state, c.states[i]);
        for (std::size_t i = 0; i < c.entered.size(); ++i)
            EXPECT_NEAR(changes[i + 1].at, c.entered[i], 1.5f * EffectDriver::frameSeconds) << "state " << c.states[i + 1];
        EXPECT_GE(changes.back().at, c.idleMin);
        EXPECT_LE(changes.back().at, c.idleMax);
    }
}

TEST_F(AcquireItemEffectTest, OnlyANormalFlightShowsOutlineTrailAndFlash)
{
    for (const bool quick : {false, true}) {
        SCOPED_TRACE(quick ? "quick" : "normal");
        StartFlight(quick);
        float outline = 0, flash = 0;
        std::int32_t particles = 0;
        for (int frame = 0; effect.IsActive(); ++frame) {
            ASSERT_LT(frame, 600) << "still flying after 10 s";
            driver.Run(effect, 1);
            outline = std::max(outline, effect.outline.GetAlpha());
            flash = std::max(flash, effect.item.GetAlpha(1));
            particles = std::max(particles, effect.trail.GetParticleCount());
        }
        if (quick) {
            EXPECT_EQ(outline, 0);
            EXPECT_EQ(flash, 0);
            EXPECT_EQ(particles, 0);
        } else {
            EXPECT_FLOAT_EQ(outline, 1);
            EXPECT_GT(flash, 0.95f);
            EXPECT_GT(particles, 50);
        }
    }
}

TEST_F(AcquireItemEffectTest, LandsOnTheTargetAtTheSlotScale)
{
    StartFlight(false);
    ASSERT_TRUE(RunUntilStateLeaves(100));
    EXPECT_TRUE(RunUntilStateLeaves(0));
    EXPECT_TRUE(RunUntilStateLeaves(1));
    EXPECT_EQ(effect.state, 2);
    EXPECT_NEAR(effect.position.x, 900, 0.01f);
    EXPECT_NEAR(effect.position.y, 700, 0.01f);
    EXPECT_NEAR(effect.item.scaleX, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(effect.motionAngle, pi / 2);
}

TEST_F(AcquireItemEffectTest, TheSpringPopsTheItemPastFullSizeAndSettlesNearIt)
{
    StartFlight(false);
    float largest = 0;
    for (int frame = 0; effect.state != 1 && effect.IsActive(); ++frame) {
        ASSERT_LT(frame, 600) << "no landing after 10 s";
        driver.Run(effect, 1);
        largest = std::max(largest, effect.item.scaleX);
    }
    EXPECT_GT(largest, 1.05f);
    EXPECT_NEAR(effect.springScale.x, 1, 0.05f);
    EXPECT_EQ(effect.springScale.y, effect.springScale.x);
}

TEST_F(AcquireItemEffectTest, MissingPictureOrMaskOrNoDistanceLeavesItIdle)
{
    struct Case {
        const char* name;
        IResource* picture;
        IResource* mask;
        float toX, toY;
    };
    const Case cases[] = {
        {"no picture", nullptr, mask, 900, 700},
        {"no mask", picture, nullptr, 900, 700},
        {"a mask for a picture", mask, mask, 900, 700},
        {"target on the start", picture, mask, 300, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        effect.Start(c.picture, c.mask, 300, 500, c.toX, c.toY, 0.5f, false, 0);
        EXPECT_FALSE(effect.IsActive());
        driver.Run(effect, 2);
        EXPECT_FALSE(effect.IsActive());
        EXPECT_TRUE(driver.draws.empty());
    }
}

TEST_F(AcquireItemEffectTest, ArcsHigherForItemsPickedUpLowAndFlightsThatRunSideways)
{
    struct Case {
        float fromY, toY;
    };
    const Case cases[] = {{0, 400}, {768, 100}, {768, 768}, {384, 700}};
    const float fromX = 100, toX = 700;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fromY);
        StartFlight(false, fromX, c.fromY, toX, c.toY);
        const float dx = toX - fromX, dy = c.toY - c.fromY;
        const float distance = std::sqrt(dx * dx + dy * dy);
        const float ny = dy / distance;
        const float f = 1 - c.fromY / 768;
        const float lift = -distance * (1 - f * f) * (1 - ny * ny);
        // The flight is a cubic through four points: its first step leaves the start
        // towards the second at three times the step's share of the way.
        const PathPoint& first = *effect.flightPath.GetPoint(0);
        const PathPoint& next = *effect.flightPath.GetPoint(1);
        ASSERT_EQ(effect.flightPath.points.count, 201);
        EXPECT_FLOAT_EQ(first.y, c.fromY);
        EXPECT_NEAR((next.y - first.y) * 200 / 3, lift, 2 + distance / 100);
        EXPECT_NEAR((next.x - first.x) * 200 / 3, toX - fromX, 2 + distance / 100);
    }
}

TEST_F(AcquireItemEffectTest, LowDetailThinsTheTrailFromStartToEnd)
{
    struct Case {
        bool low;
        std::int32_t startMin, startMax; // slashes in the first 0.1 s of the flight
        std::int32_t endMin, endMax;     // in 0.1 s after the landing
    };
    // 150 - 80 p^3 per second, or 100 - 60 p^3 with low detail.
    const Case cases[] = {{true, 9, 11, 3, 5}, {false, 14, 16, 6, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.low ? "low detail" : "full detail");
        SetLowDetail(c.low);
        StartFlight(false);
        ASSERT_TRUE(RunUntilStateLeaves(100));
        ASSERT_TRUE(RunUntilStateLeaves(0));
        effect.trail.KillGroup(0);
        driver.Run(effect, 6);
        const std::int32_t atStart = effect.trail.GetGroupParticleCount(0);
        EXPECT_GE(atStart, c.startMin);
        EXPECT_LE(atStart, c.startMax);

        ASSERT_TRUE(RunUntilStateLeaves(1));
        effect.trail.KillGroup(0);
        driver.Run(effect, 6);
        const std::int32_t atEnd = effect.trail.GetGroupParticleCount(0);
        EXPECT_GE(atEnd, c.endMin);
        EXPECT_LE(atEnd, c.endMax);
    }
}

TEST_F(AcquireItemEffectTest, KeepsTheSlotIndexAndCountsTheDelay)
{
    effect.SetItemIndex(3);
    effect.Start(picture, mask, 300, 500, 900, 700, 0.5f, false, 0.5f);
    EXPECT_EQ(effect.GetItemIndex(), 3);
    EXPECT_FLOAT_EQ(effect.GetElapsed(), -0.5f);
    RenderKeepingTransforms(shader, effect);
    EXPECT_TRUE(shader.draws.empty()) << "nothing drawn before the first update";
    driver.Run(effect, 15);
    EXPECT_NEAR(effect.GetElapsed(), -0.25f, 1e-4f);
    EXPECT_EQ(effect.springScale.x, 0) << "the pop-up waits for the delay";
    EXPECT_TRUE(effect.IsFlying());
}

// A key picked up low on the left flies to its slot: the pop, the flight with its trail
// and outline, the landing flash, until the trail has died.
TEST_F(AcquireItemEffectTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/effects/records/acquireitemeffect.draws", "AcquireItemEffect", 0.25f);
    driver.course = &course;
    StartFlight(false);
    ASSERT_TRUE(driver.RunUntilIdle(effect, 600));
    course.Check();
}

// Dropped and unused, the item goes back to its slot quickly, without trail or outline.
TEST_F(AcquireItemEffectTest, DrawsItsCourseWhenQuick)
{
    DrawCourse course(shader, "Game/effects/records/acquireitemeffectquick.draws", "AcquireItemEffect", 0.05f);
    driver.course = &course;
    StartFlight(true);
    ASSERT_TRUE(driver.RunUntilIdle(effect, 60));
    course.Check();
}

// With the low-detail option the same flight leaves a thinner trail.
TEST_F(AcquireItemEffectTest, DrawsItsCourseInLowDetail)
{
    DrawCourse course(shader, "Game/effects/records/acquireitemeffectlowdetail.draws", "AcquireItemEffect", 0.25f);
    driver.course = &course;
    course.Note("low detail");
    SetLowDetail(true);
    StartFlight(false);
    ASSERT_TRUE(driver.RunUntilIdle(effect, 600));
    course.Check();
}

} // namespace
