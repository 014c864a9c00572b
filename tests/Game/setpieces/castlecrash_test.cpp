/*
 * Tests two pieces that share one fixture: the crash shown on first entry, and the wreck's smoke,
 * which lasts until the repair. Each is set up and stepped until it goes idle, with frames or
 * seconds counted along the way. The crash sets its own flag during Setup, which is what keeps a
 * second Setup from playing it again, whereas the smoke watches a flag set from outside.
 */
#include "Game/setpieces/castlecrash.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

namespace {

class CastleCrashTest : public SetPieceFixture {
protected:
    CastleCrash crash;
    CrashSmoke smoke;

    CastleCrashTest()
    {
        for (const char* image : {"fire7", "cloud4", "snow"})
            AddTexture(image, 64, 64);
        AddGrid("clouds", 1280, 512);
        AddSound("sfx.crash", 1);
        LoadWithFlags("", {"ZeppelinCrashed", "ZeppelinRepaired2"});
    }
};

TEST_F(CastleCrashTest, TheCrashPlaysOnlyOnTheFirstEntry)
{
    crash.Setup();
    EXPECT_TRUE(crash.IsActive());
    EXPECT_TRUE(IsFlagSet(u"ZeppelinCrashed")) << "at once, before the crash has finished";
    EXPECT_TRUE(Playing("sfx.crash"));
    crash.Setup();
    EXPECT_FALSE(crash.IsActive()) << "a later entry shows no crash";
}

TEST_F(CastleCrashTest, TheViewStartsZoomedAndSettlesBySixSeconds)
{
    crash.Setup();
    Step(crash);
    EXPECT_NEAR(shader.GetTransform(0).m11, 2.2f, 0.1f) << "zoomed in 2.2 times";
    EXPECT_GT(crash.emitter.GetParticleCount(), 0) << "the debris shows after the pre-run";
    // Starts at one frame rather than zero because a step has already been taken above.
    float clock = EffectDriver::frameSeconds;
    // Three frames beyond 6 s leave room for rounding before the settled view is checked.
    while (clock < 6.05f) {
        Step(crash);
        clock += EffectDriver::frameSeconds;
    }
    const Matrix4& world = shader.GetTransform(0);
    EXPECT_NEAR(world.m11, 1, 1e-5f);
    EXPECT_NEAR(world.m41, -640, 1e-2f);
    EXPECT_NEAR(world.m43, 0, 1e-2f);
    while (crash.IsActive() && clock < 30) {
        Step(crash);
        clock += EffectDriver::frameSeconds;
    }
    EXPECT_FALSE(crash.IsActive());
    EXPECT_GT(clock, 8);
}

TEST_F(CastleCrashTest, TheWreckSmokeFadesWithinAThirdOfASecondOfTheRepair)
{
    smoke.Setup();
    ASSERT_TRUE(smoke.IsActive());
    EXPECT_GT(smoke.emitter.GetParticleCount(), 0) << "already smoking on entry";
    // A step before the repair makes sure the smoke is running normally, so the count below begins
    // with the first frame that can see the flag.
    Step(smoke);
    SetFlag(u"ZeppelinRepaired2");
    int frames = 0;
    while (smoke.IsActive() && frames < 60) {
        Step(smoke);
        ++frames;
    }
    // 0.3 s is 18 frames at 60 a second, and the noticing frame makes 19.
    EXPECT_NEAR(frames, 19, 1) << "one frame to notice, then 0.3 s";
    smoke.Setup();
    EXPECT_FALSE(smoke.IsActive()) << "no smoke once repaired";
}

// The first entry's crash, from the zoomed view to the end of the sway.
TEST_F(CastleCrashTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/castlecrash.draws", "CastleCrash", 0.5f);
    driver.course = &course;
    crash.Setup();
    for (int i = 0; i < 30 * 60 && crash.IsActive(); ++i)
        Step(crash);
    ASSERT_FALSE(crash.IsActive());
    course.Check();
}

// The wreck smoking, on past the end of the clouds that were there at entry (each lives
// 8.5 to 10.5 s) into those born since, then the repair clearing it.
TEST_F(CastleCrashTest, DrawsTheSmokesCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/crashsmoke.draws", "CrashSmoke", 0.1f);
    driver.course = &course;
    smoke.Setup();
    for (int i = 0; i < 30; ++i)
        Step(smoke);
    course.PassUnseen(10, 0.5f);
    // These 750 frames are 12.5 s, longer than the 10.5 s the oldest clouds can last, so all the
    // smoke present at entry has been replaced.
    Steps(smoke, 10 * 60 + 150);
    // Returns to the interval given at construction, since a fade of 0.3 s would mostly slip
    // between samples half a second apart.
    course.PassUnseen(0, 0.1f);
    course.Note("set ZeppelinRepaired2");
    SetFlag(u"ZeppelinRepaired2");
    for (int i = 0; i < 60 && smoke.IsActive(); ++i)
        Step(smoke);
    ASSERT_FALSE(smoke.IsActive());
    course.Check();
}

} // namespace
