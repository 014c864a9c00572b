#include "Game/scenes/puzzlescene.h"

#include "Port/w32/virtualkeys.h"
#include "standinfixture.h"
#include "support/faketexture.h"

#include <gtest/gtest.h>

namespace {

// The puzzle "Demo" in the throne room, entered from there.
class PuzzleSceneTest : public StandInFixture {
protected:
    PuzzleScene puzzle;
    FakeTexture* background = new FakeTexture("puzzle.background", 1280, 768);

    void SetUp() override
    {
        host.loader.AddResource(background);
        LoadScenes("<Throne type=\"nav\" path=\"Game/Nav/Throne\">"
                   "<Demo type=\"puzzle\" path=\"Game/Puzzle/Demo\"/></Throne>");
        state.NextLocation(WideString(u"Throne"));
        state.CommitNavigation();
        Enter(puzzle, u"Demo");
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

} // namespace
