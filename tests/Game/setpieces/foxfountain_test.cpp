/*
 * Tests two set pieces by setting story flags, stepping time by hand and reading state, sprites
 * and flags after the steps. The fox waits for the dropped meat, eats it and runs off; the
 * fountain raises its fairies, then brings its angel back, shaking the screen in both phases.
 * Flags are both input and output: a piece entered with flags already set resumes from them, a
 * flag set later moves it on at the next step, and the piece sets flags of its own as it gets
 * there. The drawing tests play the same scenes against stored records.
 */
#include "Game/setpieces/foxfountain.h"

#include "Engine/layermanager.h"
#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

namespace {

class FoxTest : public SetPieceFixture {
protected:
    Fox fox;

    FoxTest()
    {
        AddTexture("nav.foxanim", 1024, 768);
        LoadWithFlags("", {"MysteryMeatDropped", "MysteryMeatEaten"});
    }
};

TEST_F(FoxTest, AppearsEatsTheMeatAndRunsOffTheRightEdge)
{
    fox.Setup();
    Step(fox, 0.5f);
    EXPECT_EQ(fox.state, Fox::stateArmed);
    SetFlag(u"MysteryMeatDropped");
    Step(fox, 0.5f);
    Step(fox, 0.5f);
    EXPECT_EQ(fox.sprite.GetAlpha(0), 0) << "1 s after the drop";
    // The fox starts to appear 1 s after the drop, so this step puts it 0.1 s into its fade, which
    // is then half done.
    Step(fox, 0.1f);
    EXPECT_NEAR(fox.sprite.GetAlpha(0), 0.5f, 1e-4f);
    EXPECT_EQ(fox.x, 651);
    // The time since the drop goes from 1.1 s to 1.95 s and then to 2.05 s, which brackets the
    // bite just after 2 s, that is, 1 s into the meal.
    Step(fox, 0.85f);
    EXPECT_FALSE(IsFlagSet(u"MysteryMeatEaten"));
    Step(fox, 0.1f);
    EXPECT_TRUE(IsFlagSet(u"MysteryMeatEaten")) << "2.05 s after the drop";
    EXPECT_EQ(fox.state, Fox::stateEating);
    // At 2.25 s the meal is over. The assertion stops the test here, because the checks on the run
    // mean nothing in another state.
    Step(fox, 0.2f);
    ASSERT_EQ(fox.state, Fox::stateRunning);

    EXPECT_NEAR(fox.runUntilLastSegment, 0.8477f, 1e-4f);
    // The run ends between 1.17 s and 1.19 s: 117 steps of 0.01 s leave the fox active, and the
    // step of 0.02 s takes it past x 1280 and makes it idle.
    Steps(fox, 117, 0.01f);
    EXPECT_TRUE(fox.IsActive()) << "1.17 s into the run";
    Step(fox, 0.02f);
    EXPECT_FALSE(fox.IsActive());
    EXPECT_GT(fox.x, 1280);
}

TEST_F(FoxTest, OneLongFrameOverTheMealStillEatsTheMeat)
{
    // With the flag set before Setup the time counts from entry: four steps of 0.5 s are 1 s of
    // waiting and 1 s of eating.
    SetFlag(u"MysteryMeatDropped");
    fox.Setup();
    Steps(fox, 4, 0.5f);
    EXPECT_FALSE(IsFlagSet(u"MysteryMeatEaten")) << "1 s into the meal: not yet";
    EXPECT_EQ(fox.state, Fox::stateEating);
    Step(fox, 0.5f); // from 1.0 s to 1.5 s: never inside the window
    EXPECT_EQ(fox.state, Fox::stateRunning);
    // The flag has to be set even when no step lands between the bite and the end of the meal;
    // otherwise a slow frame would let the fox run off with the meat still uneaten.
    EXPECT_TRUE(IsFlagSet(u"MysteryMeatEaten"));
}

TEST_F(FoxTest, RunFramesFollowTheRunClock)
{
    fox.Setup();
    const float t1 = fox.runUntilLastSegment;
    // With t1 near 0.8477 the clocks are 0, 0.424, 0.805, 0.848 and 1.1 s. The frame is back at 1
    // shortly before t1 and is 9 from t1 on, so the last segment does not carry on the earlier
    // cycle.
    const struct {
        float clock;
        std::int32_t frame;
    } cases[] = {{0, 1}, {0.5f * t1, 5}, {0.95f * t1, 1}, {t1, 9}, {1.1f, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clock);
        fox.state = Fox::stateRunning;
        fox.timer = c.clock;
        fox.runClock = c.clock;
        // A step of no time picks the frame for the clocks just set without moving them on.
        Step(fox, 0);
        EXPECT_EQ(fox.sprite.frame, c.frame);
    }
}

// MysteryMeatEaten outweighs MysteryMeatDropped: with both set at entry the fox stays idle instead
// of eating a second time.
TEST_F(FoxTest, AnEatenMealLeavesTheFoxIdle)
{
    SetFlag(u"MysteryMeatEaten");
    SetFlag(u"MysteryMeatDropped");
    fox.Setup();
    Step(fox, 3);
    EXPECT_FALSE(fox.IsActive());
}

// The meat dropped: the fox appearing, eating it and running off the right edge.
TEST_F(FoxTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/fox.draws", "Fox", 0.1f);
    driver.course = &course;
    fox.Setup();
    Step(fox);
    course.Note("set MysteryMeatDropped");
    SetFlag(u"MysteryMeatDropped");
    StepUntilIdle(fox, 10 * 60);
    // StepUntilIdle is given a limit of 600 steps, so this tells a finished run from one cut off
    // by the limit.
    ASSERT_FALSE(fox.IsActive());
    course.Check();
}

class FountainTest : public SetPieceFixture {
protected:
    Fountain fountain;
    LayerManager layers;

    FountainTest()
    {
        for (const char* name : {"nav.demon", "nav.angel", "nav.fairies", "nav.well", "nav.blur", "cloud6",
                                 "lightray", "nav.angelblur"})
            AddTexture(name, 64, 64);
        AddTexture("splatter", 1024, 512);
        AddSound("sfx.statuesrise", 6);
        AddSound("sfx.demonpurged", 6);
        LoadWithFlags("", {"FountainPuzzleSolved", "FountainFairiesRaised", "FairyWandsRestored",
                           "FountainAngelRestored", "FountainAngelCurse"});
    }

    const Matrix4& Screen() { return shader.GetTransform(2); }
    // Compared exactly, without a tolerance: a tremor has to put back scale 1 and offset 0 on its
    // last frame, or the picture would stay slightly shifted.
    bool Still() { return Screen().m11 == 1 && Screen().m22 == 1 && Screen().m41 == 0 && Screen().m42 == 0; }

    // A frame of the fountain with the scene's layers it lays out drawn after it.
    void Frame() { Step(fountain, {&layers}); }
    // The flags go in before Setup so that the piece finds them at entry. Flags from an earlier
    // call are not cleared here, so a test that calls this repeatedly has to clear them itself.
    void SetUp(std::initializer_list<const char16_t*> flags)
    {
        for (const char16_t* flag : flags)
            SetFlag(flag);
        layers.Clear();
        fountain.Setup(&layers);
    }
};

TEST_F(FountainTest, EntryResumesFromTheFlags)
{
    const struct {
        const char* what;
        std::initializer_list<const char16_t*> flags;
        std::int32_t state;
        const char* sound; // null: silent
    } cases[] = {
        {"nothing", {}, Fountain::stateWaiting, nullptr},
        {"solved alone", {u"FountainPuzzleSolved"}, Fountain::stateRising, "sfx.statuesrise"},
        {"solved and raised", {u"FountainPuzzleSolved", u"FountainFairiesRaised"}, Fountain::stateRaised, nullptr},
        {"all restored",
         {u"FountainPuzzleSolved", u"FountainFairiesRaised", u"FairyWandsRestored", u"FountainAngelRestored"},
         Fountain::stateRestored, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so sounds, screen transform and flags of the case before
        // are reset, FountainAngelCurse included, since the piece sets that one itself.
        sound.sound.StopAll();
        shader.SetScreenTransform(0, 0, 1, 1);
        for (const char16_t* flag : {u"FountainPuzzleSolved", u"FountainFairiesRaised", u"FairyWandsRestored",
                                     u"FountainAngelRestored", u"FountainAngelCurse"})
            SetFlag(flag, false);
        SetUp(c.flags);
        Step(fountain);
        EXPECT_EQ(fountain.state, c.state);
        EXPECT_EQ(Playing("sfx.statuesrise"), c.sound != nullptr);
        EXPECT_FALSE(Playing("sfx.demonpurged"));
        // The curse has one particle source until the angel is back and none afterwards.
        EXPECT_EQ(fountain.curse.CountSources(0), c.state == Fountain::stateRestored ? 0 : 1);
        if (c.state == Fountain::stateRestored) {
            EXPECT_TRUE(IsFlagSet(u"FountainAngelCurse"));
            EXPECT_EQ(fountain.angel.GetAlpha(0), 1);
            EXPECT_TRUE(Still());
        }
    }
}

TEST_F(FountainTest, TheFairiesRiseAndTheAngelReturnsWithTremors)
{
    SetUp({});
    Step(fountain);
    EXPECT_EQ(fountain.fairies.y, 610);
    SetFlag(u"FountainPuzzleSolved");
    // A step of no time lets the piece see the flag and start the rise at its beginning, so the
    // fairies are still at 610.
    Step(fountain, 0);
    EXPECT_EQ(fountain.fairies.y, 610);
    // Nine steps of 0.5 s come to 4.5 s, with the screen still shaking; the tenth makes 5 s and
    // ends the rise 350 units higher, at 260.
    Steps(fountain, 9, 0.5f);
    EXPECT_FALSE(Still());
    EXPECT_EQ(fountain.smoke.groups[0].alpha, 0.25f);
    Step(fountain, 0.5f);
    EXPECT_EQ(fountain.state, Fountain::stateRaised);
    EXPECT_EQ(fountain.fairies.y, 260);
    EXPECT_TRUE(IsFlagSet(u"FountainFairiesRaised"));
    EXPECT_TRUE(Still()) << "the rise's last frame";

    SetFlag(u"FairyWandsRestored");
    Step(fountain, 0);
    ASSERT_EQ(fountain.state, Fountain::stateRestoring);
    EXPECT_TRUE(Playing("sfx.demonpurged"));
    // 1.875 and 0.125 are exact in binary and add up to 2 s without rounding. The angel's flag is
    // set there, halfway through the 4 s return, while FountainAngelCurse is checked once the
    // return is over.
    Step(fountain, 1.875f);
    EXPECT_FALSE(IsFlagSet(u"FountainAngelRestored"));
    Step(fountain, 0.125f);
    EXPECT_TRUE(IsFlagSet(u"FountainAngelRestored"));
    Step(fountain, 2);
    EXPECT_TRUE(Still()) << "the return's last frame";
    Step(fountain);
    EXPECT_EQ(fountain.state, Fountain::stateRestored);
    EXPECT_TRUE(IsFlagSet(u"FountainAngelCurse"));
    EXPECT_EQ(fountain.demon.GetAlpha(0), 0);
}

// The fairies rising from the solved fountain, the curse's motes drifting on while the
// wands are missing, past the end of those of the rise (each lives 3 to 3.5 s), then the
// angel returning, with the scene's layers the piece lays out drawn after it.
TEST_F(FountainTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/fountain.draws", "Fountain", 0.25f);
    driver.course = &course;
    SetUp({});
    Frame();
    course.Note("set FountainPuzzleSolved");
    SetFlag(u"FountainPuzzleSolved");
    // The limit of 600 frames keeps a rise that does not end from hanging the test; the assertion
    // after the loop then fails.
    for (int i = 0; i < 10 * 60 && fountain.state != Fountain::stateRaised; ++i)
        Frame();
    ASSERT_EQ(fountain.state, Fountain::stateRaised);
    for (int i = 0; i < 30; ++i)
        Frame();
    course.PassUnseen(3, 0.5f);
    for (int i = 0; i < 5 * 60; ++i)
        Frame();
    course.PassUnseen(0, 0.25f);
    course.Note("set FairyWandsRestored");
    SetFlag(u"FairyWandsRestored");
    for (int i = 0; i < 10 * 60 && fountain.state != Fountain::stateRestored; ++i)
        Frame();
    ASSERT_EQ(fountain.state, Fountain::stateRestored);
    for (int i = 0; i < 30; ++i)
        Frame();
    course.Check();
}

// The town square entered once the angel is back: the fountain restored from the first
// frame, with no flash, light or tremor.
TEST_F(FountainTest, DrawsTheRestoredFountainAtEntry)
{
    DrawCourse course(shader, "Game/setpieces/records/fountainentered.draws", "Fountain", 0.25f);
    driver.course = &course;
    course.Note("entered with the fountain restored");
    SetUp({u"FountainPuzzleSolved", u"FountainFairiesRaised", u"FairyWandsRestored", u"FountainAngelRestored"});
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_EQ(fountain.state, Fountain::stateRestored);
    course.Check();
}

} // namespace
