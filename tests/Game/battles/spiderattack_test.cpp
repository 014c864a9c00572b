#include "Game/battles/spiderattack.h"

#include "Game/setpieces/support/setpiecefixture.h"

#include <gtest/gtest.h>

namespace {

class SpiderAttackTest : public SetPieceFixture {
protected:
    SpiderAttack attack;
    Camera camera;

    SpiderAttackTest()
    {
        AddTexture("spiderling", 1024, 512);
        AddTexture("splatter", 1024, 512);
        AddTexture("flare4", 64, 64);
        LoadWithFlags("", {});
        camera.Reset(1280, 768, 700);
    }

    void Start()
    {
        Vector3 from{900, 500, 20000};
        camera.UnprojectToWorld(from);
        Vector3 to{640, 384, 5};
        camera.UnprojectToWorld(to);
        attack.Start(&camera, &from, &to, 0.4f);
    }
    // Seconds of frames; the goo particles drawn at the end.
    std::int32_t Run(float seconds)
    {
        for (float t = 0; t < seconds - 1e-4f; t += EffectDriver::frameSeconds)
            Step(attack);
        return attack.emitter.drawList.count;
    }
};

TEST_F(SpiderAttackTest, TheGooLandsLateInTheLeapAndTheCalmComesBack)
{
    Start();
    Run(0.5f);
    EXPECT_EQ(attack.state, SpiderAttack::stateCrouch);
    EXPECT_EQ(attack.leapSprite.GetAlpha(0), 1);
    Run(0.5f + 1.0f / 60);
    ASSERT_EQ(attack.state, SpiderAttack::stateLeap) << "the crouch lasts a second";
    EXPECT_EQ(attack.emitter.GetParticleCount(), SpiderAttack::gooCount);

    EXPECT_EQ(Run(0.66f), 0) << "no goo before 0.7 s into the leap";
    EXPECT_FLOAT_EQ(attack.calm, 1);
    EXPECT_EQ(Run(0.16f), SpiderAttack::gooCount) << "all of it by 0.8 s";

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

} // namespace
