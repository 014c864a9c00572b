/*
 * Checks the bank of cloud puffs that covers the screen: how it is laid out, when it ends and what
 * a second start does. Start puts 300 puffs into the emitter at once, the driver steps them, and
 * the transition stays active until both its own time and its last puff have run out.
 */
#include "Game/effects/puzzletransition.h"

#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "Game/effects/support/particlelist.h"

#include <gtest/gtest.h>

namespace {

class PuzzleTransitionTest : public EffectFixture {
protected:
    PuzzleTransition transition;
    EffectDriver driver{shader};
};

TEST_F(PuzzleTransitionTest, PuffsGrowFromTheCentreToBeyondTheEdges)
{
    AddGrid("cloud7", 128, 128);
    transition.Start(0);
    const auto puffs = ParticlesOf(transition.emitter, 0);
    ASSERT_EQ(puffs.size(), 300u);
    EXPECT_EQ(puffs.front()->position.x, 640);
    EXPECT_EQ(puffs.front()->position.y, 384);
    EXPECT_FLOAT_EQ(puffs.front()->life, 0.6f);
    // Measured against an ellipse with half axes of 800 and 480, a quarter more than half the
    // screen. A sum of squares of 1 puts the last puff right on it.
    const float x = (puffs.back()->position.x - 640) / (1.25f * 640);
    const float y = (puffs.back()->position.y - 384) / (1.25f * 384);
    EXPECT_NEAR(x * x + y * y, 1, 1e-3f);
    EXPECT_FLOAT_EQ(puffs.back()->life, 1.4f);
    EXPECT_EQ(transition.cloud.GetBlend(0), 22);
}

TEST_F(PuzzleTransitionTest, TheDelayHoldsTheEndBackUntilTheLastPuffHasDied)
{
    transition.Start(0.3f);
    float seconds = 0;
    while (transition.IsActive()) {
        driver.Frame({&transition});
        seconds += EffectDriver::frameSeconds;
        ASSERT_LT(seconds, 3);
    }
    // The delay and 0.7 s after it make only 1.0 s, so the last puff's life of 1.4 s decides.
    EXPECT_NEAR(seconds, 1.4f, 0.05f);

    // Without puffs the delay still holds it to 0.7 s after it.
    transition.Start(0.3f);
    transition.emitter.KillAll();
    seconds = 0;
    while (transition.IsActive()) {
        driver.Frame({&transition});
        seconds += EffectDriver::frameSeconds;
        ASSERT_LT(seconds, 3);
    }
    EXPECT_NEAR(seconds, 1.0f, 0.02f);
}

TEST_F(PuzzleTransitionTest, StartingAgainReplacesEveryPuff)
{
    transition.Start(0);
    // Long enough for lives near 0.6 s to end and too short for those near 1.4 s, so the second
    // start meets a half-empty bank.
    driver.Run(transition, 45); // the inner puffs have died
    ASSERT_LT(transition.emitter.GetParticleCount(), 300);
    transition.Start(0);
    const auto puffs = ParticlesOf(transition.emitter, 0);
    ASSERT_EQ(puffs.size(), 300u);
    for (const Particle* p : puffs)
        EXPECT_EQ(p->age, 0);
}

// The extras scene's clouds: started with its delay, until the last puff has died; then
// started without delay and, half-way, once more, which lays out a fresh bank.
TEST_F(PuzzleTransitionTest, DrawsItsCourse)
{
    AddGrid("cloud7", 128, 128);
    DrawCourse course(shader, "Game/effects/records/puzzletransition.draws", "PuzzleTransition");
    driver.course = &course;
    transition.Start(0.3f);
    ASSERT_TRUE(driver.RunUntilIdle(transition, 180));
    course.Note("started without delay");
    transition.Start(0);
    driver.Run(transition, 30);
    course.Note("started again");
    transition.Start(0);
    ASSERT_TRUE(driver.RunUntilIdle(transition, 180));
    // A few frames past the end go into the course too, where a late draw would show.
    driver.Run(transition, 6);
    course.Check();
}

} // namespace
