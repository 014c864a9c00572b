/*
 * Drives an orb through its states by hand and checks its two particle groups: group 0 is the
 * glow, group 1 the sparks. The fixture adds the textures before it sets the orb up, and Run steps
 * it in frames of fixed length. A test hits the orb by writing stateBursting and clearing the
 * timer; from there Step takes it through stateBurstRunning to stateFinished.
 */
#include "Game/battles/orbsymbol.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

namespace {

class OrbSymbolTest : public SetPieceFixture {
protected:
    OrbSymbol orb;

    OrbSymbolTest()
    {
        AddTexture("lightningorb128", 64, 64);
        AddTexture("star6", 32, 32);
        orb.Setup();
    }
    void Run(float seconds)
    {
        // Frames are whole, so the last one may end a little past the given seconds.
        for (float t = 0; t < seconds; t += EffectDriver::frameSeconds)
            Step(orb);
    }
};

TEST_F(OrbSymbolTest, BurstAddsGlowOnlyWhileRunning)
{
    orb.Burst(1.2f);
    EXPECT_EQ(orb.emitter.GetGroupParticleCount(0), 0) << "finished";
    orb.state = OrbSymbol::stateStarting;
    orb.timer = 0;
    orb.Burst(1.2f);
    EXPECT_EQ(orb.emitter.GetGroupParticleCount(0), 0) << "starting";
    Run(0.11f);
    ASSERT_EQ(orb.state, OrbSymbol::stateRunning);
    const std::int32_t before = orb.emitter.GetGroupParticleCount(0);
    orb.Burst(1.2f);
    EXPECT_EQ(orb.emitter.GetGroupParticleCount(0), before + 14);
    orb.state = OrbSymbol::stateBursting;
    // No Step runs after the state is written, so the refusal below comes from the state alone.
    const std::int32_t hit = orb.emitter.GetGroupParticleCount(0);
    orb.Burst(1.2f);
    EXPECT_EQ(orb.emitter.GetGroupParticleCount(0), hit) << "hit";
}

// A hit orb: its glow is out within 0.1 s, its sparks fly on, and it finishes with the last.
TEST_F(OrbSymbolTest, AHitOrbBurstsIntoSparksAndFinishesWithTheLast)
{
    orb.state = OrbSymbol::stateStarting;
    orb.emitter.SetGroupAlpha(0, 1);
    Run(0.2f);
    orb.state = OrbSymbol::stateBursting;
    orb.timer = 0;
    Step(orb);
    EXPECT_EQ(orb.state, OrbSymbol::stateBurstRunning);
    const std::int32_t sparks = orb.emitter.GetGroupParticleCount(1);
    EXPECT_GT(sparks, 0);
    EXPECT_LE(sparks, OrbSymbol::burstSparks);
    Run(0.1f);
    EXPECT_EQ(orb.emitter.GetGroupAlpha(0), 0);
    EXPECT_GT(orb.emitter.GetGroupParticleCount(1), 0);
    float t = 0;
    while (orb.emitter.GetGroupParticleCount(1) > 0 && t < 5) {
        EXPECT_EQ(orb.state, OrbSymbol::stateBurstRunning);
        Step(orb);
        t += EffectDriver::frameSeconds;
    }
    // The loop ends once no sparks are left; the orb gets one more step to notice before its state
    // is checked.
    Step(orb);
    EXPECT_EQ(orb.state, OrbSymbol::stateFinished);
}

// The owner's part: the orb placed and shown, its glow renewed (each glow lives 0.5 s) for
// 1.5 s, a last swell of glow, then the hit.
TEST_F(OrbSymbolTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/battles/records/orbsymbol.draws", "OrbSymbol");
    driver.course = &course;
    orb.position.Set(640, 300, 0);
    orb.sizeFactor = 40;
    orb.state = OrbSymbol::stateStarting;
    orb.emitter.SetGroupAlpha(0, 1);
    Run(1.5f);
    course.Note("burst over 0.5 s");
    orb.Burst(0.5f);
    Run(0.5f);
    course.Note("hit");
    orb.state = OrbSymbol::stateBursting;
    orb.timer = 0;
    // At most 300 steps, so an orb that never finishes fails the assertion below and does not hang
    // the run.
    for (int i = 0; i < 300 && orb.state != OrbSymbol::stateFinished; ++i)
        Step(orb);
    ASSERT_EQ(orb.state, OrbSymbol::stateFinished);
    Step(orb);
    course.Check();
}

} // namespace
