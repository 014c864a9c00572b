/*
 * Runs one spiderling's attack from crouch through leap to the goo running off, and reads its
 * sprites, goo particles and calm at set times. Start must come first, since it gives the attack
 * its camera and its two end points; Run then advances it, and the times in a test add up from one
 * Run to the next.
 */
#include "Game/battles/spiderattack.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"
#include "support/drawnpictures.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

class SpiderAttackTest : public SetPieceFixture {
protected:
    SpiderAttack attack;
    Camera camera;

    SpiderAttackTest()
    {
        for (const auto& [name, width, height] :
             {std::tuple{"spiderling", 1024, 512}, {"splatter", 1024, 512}, {"flare4", 64, 64}})
            AddGrid(name, width, height);
        LoadWithFlags("", {});
        camera.Reset(1280, 768, 700);
    }

    void Start()
    {
        // The ends are given as screen points with a depth and turned into world points, which
        // needs the camera already reset by the constructor.
        Vector3 from{900, 500, 20000};
        camera.UnprojectToWorld(from);
        Vector3 to{640, 384, 5};
        camera.UnprojectToWorld(to);
        attack.Start(&camera, &from, &to, 0.4f);
    }
    // Seconds of frames; the goo particles drawn at the end.
    std::int32_t Run(float seconds)
    {
        // The small slack keeps rounding in the sum from adding a frame: thirty frames of 1/60 s
        // may add up to just under 0.5.
        for (float t = 0; t < seconds - 1e-4f; t += EffectDriver::frameSeconds)
            Step(attack);
        return attack.emitter.drawList.count;
    }
    float MeanGooHeight() const
    {
        float sum = 0;
        for (std::int32_t i = 0; i < attack.emitter.drawList.count; ++i)
            sum += attack.emitter.drawList[i]->DrawnPosition().y;
        // Needs at least one drawn particle; with none this is 0 / 0, and the NaN fails the
        // comparison that uses it.
        return sum / static_cast<float>(attack.emitter.drawList.count);
    }
    Vector3 LeapOnScreen() const
    {
        Vector3 at{attack.leapSprite.x, attack.leapSprite.y, attack.leapSprite.z};
        camera.ProjectToScreen(at);
        return at;
    }
};

TEST_F(SpiderAttackTest, TheGooLandsLateInTheLeapAndTheCalmComesBack)
{
    Start();
    Run(0.5f);
    EXPECT_EQ(attack.state, SpiderAttack::stateCrouch);
    EXPECT_EQ(attack.leapSprite.GetAlpha(0), 1);
    // One frame more than the full second, to be just past the change to the leap.
    Run(0.5f + 1.0f / 60);
    ASSERT_EQ(attack.state, SpiderAttack::stateLeap) << "the crouch lasts a second";
    EXPECT_EQ(attack.emitter.GetParticleCount(), SpiderAttack::gooCount);

    EXPECT_EQ(Run(0.66f), 0) << "no goo before 0.7 s into the leap";
    EXPECT_FLOAT_EQ(attack.calm, 1);
    EXPECT_EQ(Run(0.16f), SpiderAttack::gooCount) << "all of it by 0.8 s";

    // 0.82 s of the leap have run. This goes on to 0.75 + 0.4 s, halfway through the 0.8 s in
    // which calm returns, hence 0.5.
    Run(0.75f + 0.4f - 0.82f);
    EXPECT_NEAR(attack.calm, 0.5f, 0.05f) << "calm comes back over 0.8 s after the leap";
    Run(0.5f);
    EXPECT_FLOAT_EQ(attack.calm, 1);

    float t = 0;
    while (attack.IsActive() && t < 6) {
        Step(attack);
        t += EffectDriver::frameSeconds;
    }
    EXPECT_FALSE(attack.IsActive()) << "ends when the goo has run off";
    EXPECT_GT(t, 1.5f);
}

// The glow under the spiderling, the goo over both; the glow comes up in the crouch and
// goes in the leap; the spiderling comes straight at the viewer and the goo runs down the
// screen.
TEST_F(SpiderAttackTest, TheLeapGlowsUnderTheSpiderlingAndTheGooRunsDown)
{
    Start();
    Run(0.1f);
    // Half way at 0.1 s and full at 0.2 s in the crouch; in the leap the glow goes twice as fast,
    // half at 0.05 s and gone at 0.1 s.
    EXPECT_NEAR(attack.glowSprite.GetAlpha(0), 0.5f, 0.01f);
    EXPECT_EQ(DrawnPictures(driver.draws), (std::vector<std::string>{"flare4", "spiderling"}));
    Run(0.1f);
    EXPECT_NEAR(attack.glowSprite.GetAlpha(0), 1, 0.01f);
    Run(0.8f + 1.0f / 60);
    ASSERT_EQ(attack.state, SpiderAttack::stateLeap);
    const Vector3 crouched = LeapOnScreen();
    Run(0.05f);
    EXPECT_NEAR(attack.glowSprite.GetAlpha(0), 0.5f, 0.01f);
    Run(0.05f);
    EXPECT_EQ(attack.glowSprite.GetAlpha(0), 0);
    const Vector3 leaping = LeapOnScreen();
    EXPECT_LT(leaping.z, crouched.z - 1000) << "straight at the viewer";
    EXPECT_NEAR(leaping.x, crouched.x, 0.5f);
    // Brings the leap to 0.8 s, when the goo is all out, so the mean height below is taken over
    // the full set both times.
    Run(0.7f);
    ASSERT_GT(attack.emitter.drawList.count, 0);
    EXPECT_EQ(DrawnPictures(driver.draws), (std::vector<std::string>{"spiderling", "splatter"}));
    const float landed = MeanGooHeight();
    Run(0.5f);
    EXPECT_GT(MeanGooHeight(), landed + 1) << "runs down";
}

TEST_F(SpiderAttackTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/battles/records/spiderattack.draws", "SpiderAttack", 0.2f);
    driver.course = &course;
    Start();
    for (int i = 0; i < 600 && attack.IsActive(); ++i)
        Step(attack);
    ASSERT_FALSE(attack.IsActive());
    Step(attack);
    course.Check();
}

} // namespace
