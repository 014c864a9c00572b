#include "Game/effects/missclickeffect.h"
#include "Game/effects/missclickspot.h"

#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "Game/effects/support/particlelist.h"
#include "Strevan/Common/mathutil.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

class MissClickTest : public EffectFixture {
protected:
    EffectDriver driver{shader};

    // Frames until the effect ends; the seconds it ran.
    float RunToEnd(IEffect& effect, float limit)
    {
        float seconds = 0;
        while (effect.IsActive() && seconds < limit) {
            driver.Frame({&effect});
            seconds += EffectDriver::frameSeconds;
        }
        return seconds;
    }
};

TEST_F(MissClickTest, ASpotIsTwoStrokesOfFiveThatEndOnTheirOwn)
{
    AddGrid("hint_slash", 64, 16);
    MissClickSpot first, second;
    first.Start(300, 200, 0);
    ASSERT_EQ(first.emitter.GetGroupParticleCount(0), 5);
    ASSERT_EQ(first.emitter.GetGroupParticleCount(1), 5);
    EXPECT_FLOAT_EQ(first.slashes[0].startRotation[2].min, DegToRad(55));
    EXPECT_FLOAT_EQ(first.slashes[1].startRotation[2].min, DegToRad(125));
    for (const Particle* p : ParticlesOf(first.emitter, 1)) {
        EXPECT_NEAR(p->position.x, 300, 1.5f);
        EXPECT_NEAR(p->position.y, 200, 1.5f);
    }

    // A second cross on the first ends on its own time.
    for (int frame = 0; frame < 18; ++frame)
        driver.Frame({&first, &second});
    second.Start(300, 200, 0);
    float seconds = 0;
    while (first.IsActive()) {
        driver.Frame({&first, &second});
        seconds += EffectDriver::frameSeconds;
        ASSERT_LT(seconds, 1);
    }
    EXPECT_TRUE(second.IsActive());
    EXPECT_LT(RunToEnd(second, 2), 0.6f);
    EXPECT_EQ(second.emitter.GetParticleCount(), 0);
}

TEST_F(MissClickTest, StopKillsTheSpotsParticles)
{
    MissClickSpot spot;
    spot.Start(10, 10, 0.5f);
    spot.Stop();
    EXPECT_FALSE(spot.IsActive());
    EXPECT_EQ(spot.emitter.GetParticleCount(), 0);
}

TEST_F(MissClickTest, ThePenaltyCoversTheScreenAtOnceAndEndsWithinFourSeconds)
{
    AddGrid("splatter", 1024, 512);
    MissClickEffect penalty;
    penalty.Start();
    ASSERT_EQ(penalty.emitter.GetParticleCount(), 18);
    EXPECT_EQ(penalty.splash.image.frameWidth, 256);
    EXPECT_EQ(penalty.splash.image.frameCount, 8);

    driver.Run(penalty, 6); // 0.1 s
    for (const Particle* p : ParticlesOf(penalty.emitter, 0)) {
        EXPECT_GT(p->age, 0);
        // On the ring about the screen's centre, drifting up a little.
        const float x = (p->DrawnPosition().x - 640) / (0.35f * 1280);
        const float y = (p->DrawnPosition().y - 384) / (0.35f * 768);
        EXPECT_NEAR(x * x + y * y, 1, 0.05f);
    }
    EXPECT_EQ(driver.draws.size(), 18u);

    const float seconds = RunToEnd(penalty, 5);
    EXPECT_GT(seconds, 3.3f);
    EXPECT_LE(seconds, 4.0f);
}

TEST_F(MissClickTest, StartingThePenaltyAgainBeginsAFreshSet)
{
    MissClickEffect penalty;
    penalty.Start();
    driver.Run(penalty, 120);
    penalty.Start();
    EXPECT_EQ(penalty.emitter.GetParticleCount(), 18);
    for (const Particle* p : ParticlesOf(penalty.emitter, 0))
        EXPECT_LE(p->age, 0);
    EXPECT_GT(RunToEnd(penalty, 5), 3.3f);
}

using MissClickSpotTest = MissClickTest;
using MissClickEffectTest = MissClickTest;

// A cross where the player clicked, until its slashes have faded; then a second cross on
// a fresh one that each fade on their own time, and a cross stopped mid-way.
TEST_F(MissClickSpotTest, DrawsItsCourse)
{
    AddGrid("hint_slash", 64, 16);
    DrawCourse course(shader, "Game/effects/records/missclickspot.draws", "MissClickSpot");
    driver.course = &course;
    MissClickSpot spot, other;
    spot.Start(300, 200, 0);
    ASSERT_TRUE(driver.RunUntilIdle(spot, 120));

    course.Note("miss at 500,400");
    spot.Start(500, 400, 0);
    for (std::int32_t frame = 0; frame < 12; ++frame)
        driver.Frame({&spot, &other});
    course.Note("miss again at 500,400");
    other.Start(500, 400, 0);
    for (std::int32_t frame = 0; frame < 120 && (spot.IsActive() || other.IsActive()); ++frame)
        driver.Frame({&spot, &other});
    ASSERT_FALSE(spot.IsActive() || other.IsActive());

    course.Note("miss at 700,300");
    spot.Start(700, 300, 0);
    driver.Run(spot, 12);
    course.Note("stopped");
    spot.Stop();
    driver.Run(spot, 12);
    course.Check();
}

// The penalty's ink over the whole screen, until it has faded.
TEST_F(MissClickEffectTest, DrawsItsCourse)
{
    AddGrid("splatter", 1024, 512);
    DrawCourse course(shader, "Game/effects/records/missclickeffect.draws", "MissClickEffect", 0.25f);
    driver.course = &course;
    MissClickEffect penalty;
    penalty.Start();
    ASSERT_TRUE(driver.RunUntilIdle(penalty, 300));
    course.Check();
}

// Started again while its ink still shows, the penalty begins afresh: a new set blooms
// and the whole lasts its four seconds from the second start.
TEST_F(MissClickEffectTest, DrawsItsCourseWhenStartedAgain)
{
    AddGrid("splatter", 1024, 512);
    DrawCourse course(shader, "Game/effects/records/missclickeffectagain.draws", "MissClickEffect", 0.25f);
    driver.course = &course;
    MissClickEffect penalty;
    penalty.Start();
    driver.Run(penalty, 90);
    course.Note("started again");
    penalty.Start();
    ASSERT_TRUE(driver.RunUntilIdle(penalty, 300));
    driver.Run(penalty, 15);
    course.Check();
}

} // namespace
