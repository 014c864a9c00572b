/*
 * Drives the dog through its story and checks when each part happens: flags start or resume it, a
 * click sends it off, and its own frames set further flags, play sounds, throw particles and shake
 * the view. Setup reads the flags, so a test sets them before it to enter midway and after it to
 * play on. Time moves mostly in steps of 1/16 s, and checks on either side of one step pin an
 * event to that step.
 */
#include "Game/setpieces/tintin.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class TinTinTest : public SetPieceFixture {
protected:
    TinTin dog;

    TinTinTest()
    {
        AddTexture("nav.robotanim", 768, 128);
        for (const char* name : {"nav.crows1", "nav.arc", "forgesmoke"})
            AddTexture(name, 64, 64);
        AddTexture("nav.robotparts", 1024, 128);
        AddTexture("clouds", 1024, 512);
        for (const char* name : {"sfx.tintindropcrows", "sfx.tintinbark", "sfx.tintinattack", "sfx.tintinexplodes",
                                 "sfx.crowsscatter"})
            AddSound(name, 3);
        LoadWithFlags("", {"RobotDogDropped", "CrowsRemoved", "RobotDogDestroyed"});
    }

    const Matrix4& Screen() { return shader.GetTransform(2); }
    // Compares exactly, so it holds only once the view is back at scale 1 with no offset left, not
    // merely near it.
    bool Still() { return Screen().m11 == 1 && Screen().m22 == 1 && Screen().m41 == 0 && Screen().m42 == 0; }

    // Steps of 1/16 s (exact in binary) for that many seconds.
    void Run(float seconds)
    {
        // The half rounds to the nearest step: 0.9375 s gives 15 steps, 2.25 s gives 36.
        Steps(dog, static_cast<int>(seconds * 16 + 0.5f), 1.0f / 16);
    }
};

TEST_F(TinTinTest, RunsOffBarksLeapsBackScaresTheCrowsAndExplodes)
{
    dog.Setup();
    Run(1);
    EXPECT_EQ(dog.state, TinTin::stateWaiting);
    SetFlag(u"RobotDogDropped");
    Step(dog, 1.0f / 16);
    EXPECT_TRUE(Playing("sfx.tintindropcrows"));
    Point(static_cast<int>(dog.x), static_cast<int>(dog.y), true);
    dog.HandleInput();
    EXPECT_EQ(dog.state, TinTin::stateRunningOff) << "a click on the dog";
    Run(0.9375f);
    EXPECT_NEAR(dog.x, 790 + 0.5f * 590, 0.01f);
    EXPECT_TRUE(dog.dog.flipX) << "faces right while running off";
    Run(1);
    ASSERT_EQ(dog.state, TinTin::stateAttack);
    EXPECT_EQ(dog.x, 1380);
    EXPECT_EQ(dog.y, 560);
    EXPECT_TRUE(Playing("sfx.tintinbark"));
    // Each step moves the sounds on after the piece, so a sound begun in the last step with a 1.5
    // s delay already stands at -1.5 + 0.0625 = -1.4375.
    EXPECT_NEAR(StartTime("sfx.tintinattack"), -1.5f + 1.0f / 16, 1e-4f) << "1.5 s after the bark, a frame ago";
    bool barkPanned = false;
    for (const SoundLog::Play& play : sound.Playing())
        barkPanned |= play.name == "sfx.tintinbark" && std::abs(play.pan - 0.59f) < 1e-5f;
    EXPECT_TRUE(barkPanned);

    Run(1); // the pause off screen
    // With the pause, 56 steps make exactly 3.5 s, which is not yet enough; the next one, to
    // 3.5625 s, sets the flag.
    Run(2.5f);
    EXPECT_FALSE(IsFlagSet(u"CrowsRemoved"));
    Step(dog, 1.0f / 16);
    EXPECT_TRUE(IsFlagSet(u"CrowsRemoved")) << "3.5 s after it left";
    EXPECT_TRUE(Playing("sfx.crowsscatter"));
    EXPECT_FALSE(dog.dog.flipX);
    // Counted on from 3.5625 s, 36 steps reach 5.8125 s and the next 5.875 s; the explosion at 3.5
    // + 2.35 = 5.85 s falls between them.
    Run(2.25f);
    EXPECT_EQ(dog.emitter.GetGroupParticleCount(1), 0);
    Step(dog, 1.0f / 16);
    EXPECT_EQ(dog.emitter.GetGroupParticleCount(1), 8) << "exploded 2.35 s after the crows left";
    Run(0.125f);
    ASSERT_EQ(dog.state, TinTin::stateVanishing);
    EXPECT_FALSE(Still());
    EXPECT_EQ(dog.x, 630);
    EXPECT_EQ(dog.scale, 1);
    Run(0.625f);
    EXPECT_EQ(dog.state, TinTin::stateDestroyed);
    EXPECT_TRUE(IsFlagSet(u"RobotDogDestroyed"));
    // The view shakes on after the destroyed state and its flag, and comes to rest only in the
    // step after these 12.
    Run(0.75f);
    EXPECT_FALSE(Still());
    Step(dog, 1.0f / 16);
    EXPECT_TRUE(Still()) << "1.5 s into the vanishing";
}

TEST_F(TinTinTest, EntryFlagsResumeTheStory)
{
    SetFlag(u"RobotDogDropped");
    dog.Setup();
    EXPECT_EQ(dog.state, TinTin::stateAttack);
    Step(dog);
    EXPECT_FALSE(Playing("sfx.tintindropcrows"));
    EXPECT_FALSE(Playing("sfx.tintinbark"));

    SetFlag(u"CrowsRemoved");
    dog.Setup();
    // The attack resumes where the crows leave: the same 2.5 s that the test above runs between
    // the pause and the flag.
    EXPECT_EQ(dog.timer, 2.5f);
    EXPECT_TRUE(dog.crowsLeaving);

    SetFlag(u"RobotDogDestroyed");
    dog.Setup();
    EXPECT_FALSE(dog.IsActive());
}

// Dropped, clicked, off and back, the crows scattered, the explosion and its shake.
TEST_F(TinTinTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/tintin.draws", "TinTin", 0.25f);
    driver.course = &course;
    dog.Setup();
    Run(0.5f);
    course.Note("dog dropped");
    SetFlag(u"RobotDogDropped");
    Step(dog, 1.0f / 16);
    course.Note("click on the dog");
    Point(static_cast<int>(dog.x), static_cast<int>(dog.y), true);
    dog.HandleInput();
    for (int i = 0; i < 20 * 16 && dog.state != TinTin::stateDestroyed; ++i)
        Step(dog, 1.0f / 16);
    ASSERT_EQ(dog.state, TinTin::stateDestroyed);
    Run(1.5f);
    course.Check();
}

// Dropped before the hayfield is entered, the dog leaps in at once; the player leaves just
// after the crows scattered and comes back: the attack resumes with the crows leaving again,
// and after the explosion a further entry shows nothing.
TEST_F(TinTinTest, DrawsAnEntryAfterTheDropAndAReturnMidAttack)
{
    for (int n = 2; n <= 9; ++n)
        AddTexture(("nav.crows" + std::to_string(n)).c_str(), 64, 64);
    DrawCourse course(shader, "Game/setpieces/records/tintinreturn.draws", "TinTin", 0.25f);
    driver.course = &course;
    SetFlag(u"RobotDogDropped");
    course.Note("entered with the dog dropped");
    dog.Setup();
    // Less than the 3.5 s of the first test, as an entry after the drop has no pause off screen
    // before the leap.
    Run(3);
    ASSERT_TRUE(IsFlagSet(u"CrowsRemoved"));
    course.Note("left and entered again");
    // The crows' flag stays set in the game state across Stop, and Setup resumes from it.
    dog.Stop();
    dog.Setup();
    for (int i = 0; i < 10 * 16 && dog.state != TinTin::stateDestroyed; ++i)
        Step(dog, 1.0f / 16);
    ASSERT_EQ(dog.state, TinTin::stateDestroyed);
    Run(1.5f);
    course.Note("entered after the explosion");
    dog.Setup();
    Run(0.5f);
    course.Check();
}

} // namespace
