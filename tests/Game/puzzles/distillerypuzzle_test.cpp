/*
 * Plays the distillery puzzle with clicks and completed interactions and checks its state, dial
 * reading, sounds, saved bytes and drawn frames. A test enters the still in state 0, completes
 * PlaceGauge to reach state 1 and turns the dials until they read 61, which takes the still to
 * state 3 with the ale pouring; completing TakeAle then leads to state 10. Before the gauge is in,
 * a dial click brings up a hint instead. The two course tests replay such runs with a note before
 * the steps and end in the course's Check.
 */
#include "Game/puzzles/distillerypuzzle.h"

#include "Strevan/Common/stringvar.h"
#include "puzzleharness.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tests complete PlaceGauge and TakeAle by these names, while Puzzle is the one found done
// once the still is solved or skipped, so a renamed entry here must be renamed in the tests too.
constexpr const char* stillInteractions = "<interaction name=\"PlaceGauge\" type=\"custom\"/>"
                                          "<interaction name=\"Puzzle\" type=\"custom\"/>"
                                          "<interaction name=\"TakeAle\" type=\"custom\"/>";

// The centre of each dial's strip on the screen.
constexpr int dialX[DistilleryPuzzle::dialCount] = {427 + 45, 427 + 90 + 53, 427 + 196 + 60, 427 + 316 + 60,
                                                     427 + 436 + 38};
constexpr int dialY = 328;

// The still in the room, its art and sounds loaded.
class DistilleryPuzzleTest : public PuzzleHarness {
protected:
    void SetUp() override
    {
        AddTexture("puzzle.background", 1280, 768);
        AddTexture("puzzle.dials", 512, 381);
        for (const char* name : {"puzzle.gauge", "puzzle.needle", "puzzle.mug", "puzzle.spout", "puzzle.ale",
                                 "puzzle.ale_anim", "cloud6"})
            AddTexture(name, 64, 64);
        for (const char* name : {"sfx.knob", "sfx.pour", "sfx.puzzle_solved"})
            AddSound(name, 0.1);
        // The hint test compares the help text on the screen with this wording.
        DefineStringVar(u"Hint_AlePuzzle_NoGauge", u"The gauge is missing.");
        LoadPuzzle(u"Still", "Game/Puzzle/Distillery", stillInteractions);
    }

    DistilleryPuzzle& Still() { return *Puzzle<DistilleryPuzzle>(); }
    void ClickDial(int dial) { Click(dialX[dial], dialY); }

    // Entered with the gauge in place and playing.
    void Gauged()
    {
        EnterPuzzle();
        Complete(u"PlaceGauge");
        Wait(0.1f);
        // A failed ASSERT leaves this helper but not the test that called it. It needs a function
        // returning void, which is why the check sits here and not in Solve.
        ASSERT_EQ(Still().state, 1);
    }

    // The clicks of the one setting that reads 61; the reading after each click.
    std::vector<int> Solve()
    {
        std::vector<int> readings;
        // Clicks for dials 0 to 4, eight in total. The reading is taken straight after a click
        // with no Wait between, so entry 0 belongs to dial 0, entries 1 and 2 to dial 1, and so
        // on.
        const int clicks[DistilleryPuzzle::dialCount] = {1, 2, 2, 1, 2};
        for (int dial = 0; dial < DistilleryPuzzle::dialCount; ++dial)
            for (int i = 0; i < clicks[dial]; ++i) {
                ClickDial(dial);
                readings.push_back(Still().Reading());
            }
        return readings;
    }
};

TEST_F(DistilleryPuzzleTest, TheDialsReadSixtyOneOnlyAtTheLastClickAndSolveTheStill)
{
    Gauged();
    EXPECT_EQ(host.puzzleIndex, 6);
    EXPECT_EQ(Still().Reading(), 0);
    const std::vector<int> readings = Solve();
    ASSERT_EQ(readings.size(), 8U);
    // Stops one short of the end: entries 0 to 6 must miss 61, so that the still cannot be solved
    // early, and the eighth is checked by itself below.
    for (std::size_t i = 0; i + 1 < readings.size(); ++i)
        EXPECT_NE(readings[i], 61) << "after click " << i;
    EXPECT_EQ(readings.back(), 61);
    EXPECT_EQ(Started("sfx.knob"), 8);

    Wait(0.1f);
    EXPECT_EQ(Still().state, 3);
    EXPECT_TRUE(Still().WasSolvedByPlay());
    EXPECT_TRUE(Interaction(u"Still", u"Puzzle").done);
    EXPECT_EQ(SceneBytes(), (std::vector<std::uint8_t>{0xFF, 0x01}));
    EXPECT_EQ(Started("sfx.pour"), 1);
    EXPECT_TRUE(Still().pour.IsActive());
    ClickDial(0);
    EXPECT_EQ(Still().Reading(), 61) << "the solved still turns no dial";

    Complete(u"TakeAle");
    Wait(2.1f);
    EXPECT_EQ(Still().state, 10);
    EXPECT_FALSE(Still().pour.IsActive());
}

TEST_F(DistilleryPuzzleTest, TheNeedleEasesTowardsTheReading)
{
    struct Case {
        int reading;
        float angle;
    };
    // The needle's path is no straight line: from 2.58 at reading 0 to -0.56 at 61, a line would
    // give about 1.04 at 30, but 2.21 is wanted. The ends 0 and 107 mirror each other at 2.58 and
    // -2.58 radians.
    for (const Case& c : {Case{0, 2.58309f}, Case{61, -0.558505f}, Case{107, -2.58309f}, Case{30, 2.20939f},
                          Case{84, -2.33002f}})
        EXPECT_NEAR(DistilleryPuzzle::NeedleTarget(c.reading), c.angle, 1e-3f) << c.reading;

    Gauged();
    const float before = Still().needle.rotation;
    Wait(1.0f / 60);
    const float target = DistilleryPuzzle::NeedleTarget(0);
    // One frame of 1/60 s closes 5/60, a twelfth, of the gap to the target. Three more seconds
    // shrink the gap by a factor of about e to the 15th, so the last check can ask for the target
    // itself.
    EXPECT_NEAR(Still().needle.rotation, before + (target - before) * 5 / 60, 1e-4f);
    Wait(3);
    EXPECT_NEAR(Still().needle.rotation, target, 1e-3f);
}

TEST_F(DistilleryPuzzleTest, WithoutTheGaugeADialOnlyShowsTheHint)
{
    EnterPuzzle();
    Wait(0.1f);
    ASSERT_EQ(Still().state, 0);
    ClickDial(2);
    EXPECT_EQ(Still().dials[2].position, 2);
    EXPECT_EQ(Text(Still().helpText.GetText()), u"The gauge is missing.");
    EXPECT_TRUE(Still().helpText.IsActive());
    EXPECT_EQ(Started("sfx.knob"), 0);
    EXPECT_FALSE(host.panel.IsSkipMeterActive());
}

TEST_F(DistilleryPuzzleTest, ReenteredAfterTheSolveItPoursAtOnceUnseen)
{
    Gauged();
    Solve();
    Wait(0.1f);
    // Drops the sounds of the first solve, so that the one sfx.pour counted below must come from
    // the re-entry.
    started.clear();
    SaveAndReenter();
    Wait(0.1f);
    EXPECT_EQ(Still().state, 3);
    EXPECT_EQ(Started("sfx.pour"), 1);
    EXPECT_TRUE(Still().pour.IsActive());
    EXPECT_EQ(SceneBytes(), (std::vector<std::uint8_t>{0xFF, 0x01}));
    EXPECT_TRUE(Still().gauge.GetAlpha(0) > 0);

    Complete(u"TakeAle");
    Wait(2.1f);
    EXPECT_EQ(Still().state, 10);
}

TEST_F(DistilleryPuzzleTest, SkipSolvesTheStillButNotByPlay)
{
    Gauged();
    ClickDial(3);
    SkipNow();
    Wait(0.1f);
    // The same two bytes as after a played solve; what tells the two apart is WasSolvedByPlay.
    EXPECT_EQ(SceneBytes(), (std::vector<std::uint8_t>{0xFF, 0x01}));
    EXPECT_FALSE(Still().WasSolvedByPlay());
    EXPECT_EQ(Still().dials[3].position, 1) << "the dials stay as they are";
    EXPECT_TRUE(Interaction(u"Still", u"Puzzle").done);
}

// The gauge is placed, eight clicks set the dials to sixty-one, the ale pours for its four
// seconds and, once taken, the mug fades away.
TEST_F(DistilleryPuzzleTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/puzzles/records/distillerypuzzle.draws", "DistilleryPuzzle",
                      0.5f);
    // The local course hides the harness's member of the same name, hence the this.
    this->course = &course;
    frameLength = 2 * frameSeconds;
    EnterPuzzle();
    Wait(0.5f);
    course.Note("the gauge is placed");
    Complete(u"PlaceGauge");
    Wait(0.5f);
    const int clicks[DistilleryPuzzle::dialCount] = {1, 2, 2, 1, 2};
    for (int dial = 0; dial < DistilleryPuzzle::dialCount; ++dial)
        for (int i = 0; i < clicks[dial]; ++i) {
            course.Note("click dial " + std::to_string(dial) + " at " + std::to_string(dialX[dial]) + "," +
                        std::to_string(dialY));
            ClickDial(dial);
            Wait(0.25f);
        }
    // Goes on frame by frame until the pour reaches state 2, for at most 600 frames of 1/30 s, or
    // 20 s, so a pour that does not end fails at the ASSERT instead of looping for ever.
    for (int i = 0; i < 600 && Still().pour.state != 2; ++i)
        Wait(frameLength);
    ASSERT_EQ(Still().pour.state, 2) << "the ale has run";
    Wait(1);
    course.Note("the ale is taken");
    Complete(u"TakeAle");
    ASSERT_TRUE(SolvedWithin(Still(), 300));
    course.Check();
}

// Before the gauge a dial only shows the hint, and a second click while it shows does
// nothing; with the gauge placed, dial 4 turned round through its three positions and
// back, the needle swinging out and home again.
TEST_F(DistilleryPuzzleTest, DrawsTheHintAndADialTurnedRound)
{
    DrawCourse course(shader, "Game/puzzles/records/distillerypuzzlehint.draws", "DistilleryPuzzle", 0.25f);
    frameLength = 2 * frameSeconds;
    EnterPuzzle();
    Wait(0.5f);
    this->course = &course;
    for (const int dial : {0, 1}) {
        course.Note("click dial " + std::to_string(dial) + " at " + std::to_string(dialX[dial]) + "," +
                    std::to_string(dialY) + (dial == 0 ? ": the hint, no gauge" : ": nothing while the hint shows"));
        ClickDial(dial);
        Wait(0.75f);
    }
    course.Note("the gauge is placed");
    Complete(u"PlaceGauge");
    Wait(0.5f);
    // With three positions to a dial, the third click brings dial 4 back to where it began. None
    // of the readings on the way may solve the still, so it must end in state 1.
    for (int i = 0; i < 3; ++i) {
        course.Note("click dial 4 at " + std::to_string(dialX[4]) + "," + std::to_string(dialY));
        ClickDial(4);
        Wait(0.75f);
    }
    ASSERT_EQ(Still().state, 1);
    course.Check();
}

} // namespace
