#include "Game/battles/spiderhighlight.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class SpiderHLTest : public SetPieceFixture {
protected:
    SpiderHL glow;

    SpiderHLTest()
    {
        AddTexture("snow", 32, 32);
        LoadWithFlags("", {});
    }

    void Frames(float seconds)
    {
        for (long i = std::lround(seconds / EffectDriver::frameSeconds); i > 0; --i)
            Step(glow);
    }
    float Alpha() const { return glow.emitter.GetGroupAlpha(0); }
    float OldestParticle() const
    {
        float oldest = 0;
        for (std::int32_t i = 0; i < glow.emitter.drawList.count; ++i)
            oldest = std::max(oldest, glow.emitter.drawList[i]->age);
        return oldest;
    }
};

// Full of particles from the start, it fades in over 0.1 s and out over 0.3 s; started
// again while fading out, it begins afresh, fading in.
TEST_F(SpiderHLTest, FadesInAndOutAndStartsAfreshWhileFading)
{
    glow.Start(200);
    EXPECT_GT(glow.emitter.GetParticleCount(), 0) << "full of particles";
    EXPECT_EQ(Alpha(), 0);
    Frames(0.05f);
    EXPECT_NEAR(Alpha(), 0.5f, 0.01f);
    Frames(0.1f);
    EXPECT_EQ(Alpha(), 1);

    Frames(2);
    glow.FadeOut();
    Frames(0.15f);
    EXPECT_NEAR(Alpha(), 0.5f, 0.01f);
    ASSERT_GT(OldestParticle(), 1.5f);
    glow.Start(200);
    EXPECT_EQ(Alpha(), 0);
    Frames(0.05f);
    EXPECT_LE(OldestParticle(), 1.06f) << "fresh particles, run for a second";
    EXPECT_NEAR(Alpha(), 0.5f, 0.01f) << "fading in";

    Frames(0.1f);
    glow.FadeOut();
    Frames(0.3f - EffectDriver::frameSeconds);
    EXPECT_TRUE(glow.IsActive());
    Frames(EffectDriver::frameSeconds);
    EXPECT_FALSE(glow.IsActive()) << "gone after 0.3 s";
}

// Shown on the spider's head, its glow renewed (each particle lives 2 s) into the second
// life of those born since the start, then faded out.
TEST_F(SpiderHLTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/battles/records/spiderhl.draws", "SpiderHL");
    driver.course = &course;
    glow.Start(200);
    const Vector3 head{700, 300, 0};
    glow.SetPosition(&head);
    Frames(0.5f);
    course.PassUnseen(2, 0.5f);
    Frames(3);
    course.PassUnseen(0, 0.1f);
    course.Note("fade out");
    glow.FadeOut();
    for (int i = 0; i < 60 && glow.IsActive(); ++i)
        Step(glow);
    ASSERT_FALSE(glow.IsActive());
    Step(glow);
    course.Check();
}

} // namespace
