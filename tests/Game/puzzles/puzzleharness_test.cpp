#include "puzzleharness.h"

#include "Game/puzzles/blacksmithpuzzle.h"

#include <gtest/gtest.h>

namespace {

// The blacksmith's floor with a drop spot for the key beside it and a click zone, so
// the base's zones run under the puzzle.
class PuzzleHarnessTest : public PuzzleHarness {
protected:
    void SetUp() override
    {
        AddSound("sfx.select");
        LoadPuzzle(u"Smithy", "Game/Puzzle/Blacksmith",
                   "<interaction name=\"Puzzle\" type=\"none\"/>"
                   "<interaction name=\"Hook\" type=\"drop\" item=\"key\">"
                   "<zone x=\"1100\" y=\"300\" width=\"80\" height=\"80\"/></interaction>"
                   "<interaction name=\"Bell\" type=\"click\">"
                   "<zone x=\"1100\" y=\"450\" width=\"80\" height=\"80\"/></interaction>");
        EnterPuzzle();
        Wait(0.1f);
    }
};

// The item comes from the bar and goes to the puzzle's zones through the base's UseItem.
// The bar takes no input while the skip meter shows, as in a puzzle that waits for an
// item before play.
TEST_F(PuzzleHarnessTest, AnItemHeldFromTheBarIsDroppedOnThePuzzlesZone)
{
    host.panel.ShowSkipMeter(false);
    Buy(u"Key");
    HoldItem(u"key");
    EXPECT_FALSE(Interaction(u"Smithy", u"Hook").done);
    Click(1140, 340);
    EXPECT_TRUE(Interaction(u"Smithy", u"Hook").done);
    EXPECT_LT(Bar().heldEntry, 0) << "out of the hand";
}

TEST_F(PuzzleHarnessTest, ClicksReachTheZonesAndCompletionIsAsTheDataWouldHaveIt)
{
    RightClick(1140, 490);
    EXPECT_FALSE(Interaction(u"Smithy", u"Bell").done) << "the right button clicks nothing";
    Drag(1000, 490, 1140, 490);
    EXPECT_FALSE(Interaction(u"Smithy", u"Bell").done) << "pressed outside the zone";
    Click(1140, 490);
    EXPECT_TRUE(Interaction(u"Smithy", u"Bell").done);
    Complete(u"Puzzle");
    EXPECT_TRUE(Interaction(u"Smithy", u"Puzzle").done);
}

// A sound is logged each time it starts, not in every frame it plays.
TEST_F(PuzzleHarnessTest, LogsEachStartOfASound)
{
    MoveTo(429, 173); // plate 2 under the pointer
    Wait(0.1f);
    MoveTo(640, 400);
    MoveTo(429, 173);
    EXPECT_EQ(Started("sfx.select"), 2);
}

// The host's skip, and the profile through the store into a fresh game state.
TEST_F(PuzzleHarnessTest, SkipsAndEntersAgainAfterASave)
{
    Click(1140, 490);
    SkipNow();
    EXPECT_EQ(host.state, PuzzleScene::stateSolved);
    SaveAndReenter();
    EXPECT_TRUE(Interaction(u"Smithy", u"Bell").done);
    ASSERT_NE(Puzzle<BlacksmithPuzzle>(), nullptr);
    EXPECT_EQ(Puzzle<BlacksmithPuzzle>()->state, 0);
}

} // namespace
