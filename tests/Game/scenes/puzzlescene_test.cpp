#include "Game/scenes/puzzlescene.h"

#include "Port/w32/virtualkeys.h"
#include "Strevan/Common/stringvar.h"
#include "scenefixture.h"
#include "support/faketexture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The puzzle "Demo" in the throne room, entered from there.
class PuzzleSceneTest : public SceneFixture {
protected:
    PuzzleScene puzzle;
    FakeTexture* background = new FakeTexture("puzzle.background", 1280, 768);

    void SetUp() override
    {
        host.loader.AddResource(background);
        DefineStringVar(u"Puzzle_Demo", u"Pull the lever.");
        LoadScenes("<Throne type=\"nav\" path=\"Game/Nav/Throne\">"
                   "<Demo type=\"puzzle\" path=\"Game/Puzzle/Demo\"/></Throne>");
        state.NextLocation(WideString(u"Throne"));
        state.CommitNavigation();
        Enter(puzzle, u"Demo");
    }

    // One frame of the given length with the pointer at (x, y), the left button up.
    void Step(int x, int y, float seconds = 1.0f / 60)
    {
        Point(x, y);
        frame.deltaTicks = std::llround(seconds / frame.secondsPerTick);
        puzzle.HandleInput();
        puzzle.Update(frame);
    }
    void Click(int x, int y)
    {
        Point(x, y, true);
        puzzle.HandleInput();
        Step(x, y);
    }
};

TEST_F(PuzzleSceneTest, ShowsItsBackgroundUnderTheOpenBarAndTheSkipMeter)
{
    EXPECT_EQ(puzzle.background.image.texture, background);
    EXPECT_EQ(puzzle.panel.barState, UIPanel::barOpen);
    EXPECT_TRUE(puzzle.panel.IsSkipMeterActive());
    EXPECT_EQ(puzzle.panel.GetDepth(), PuzzleScene::panelDepth);
}

TEST_F(PuzzleSceneTest, EscapeLeavesForTheLocationItWasEnteredFrom)
{
    Press(VK_ESCAPE);
    puzzle.HandleInput();
    EXPECT_TRUE(state.GetPendingLocation().Equals(u"Throne"));
    puzzle.HandleInput(); // while the navigation is under way nothing more is asked
    EXPECT_TRUE(state.GetPendingLocation().Equals(u"Throne"));
}

TEST_F(PuzzleSceneTest, TheEmblemShowsTheInstructionsNamedAfterThePathAndHoldsTheSceneBack)
{
    EXPECT_TRUE(puzzle.info.instructionText.GetText().Equals(u"Pull the lever."));
    Step(640, 400); // the emblem takes its place
    Click(1206, 74);
    ASSERT_TRUE(puzzle.info.IsOpen());
    Press(VK_ESCAPE);
    puzzle.HandleInput();
    EXPECT_EQ(state.GetPendingLocation().count, 0) << "Escape waits while the instructions are up";

    Step(640, 400, 0.5f);
    Click(640, 400);
    Step(640, 400, 0.5f);
    ASSERT_FALSE(puzzle.info.IsOpen());
    Press(VK_ESCAPE);
    puzzle.HandleInput();
    EXPECT_TRUE(state.GetPendingLocation().Equals(u"Throne"));
}

} // namespace
