#include "Game/puzzles/demopuzzle.h"

#include "Engine/layermanager.h"
#include "Game/gameui/uipanel.h"
#include "Game/scenes/scenefixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace {

// The throne room's cabinet holds the demo puzzle; its solution sets an event.
class DemoPuzzleTest : public SceneFixture {
protected:
    static constexpr int leverX = 640;
    static constexpr int leverY = 340;

    UIPanel panel;
    LayerManager layers;
    std::unique_ptr<DemoPuzzle> puzzle;

    void SetUp() override
    {
        LoadScenes("<throne type=\"nav\" path=\"Game/Nav/Throne\">"
                   "<puzzle_demo type=\"puzzle\" path=\"Game/Puzzle/Demo\">"
                   "<interaction name=\"Puzzle\" type=\"none\"><award event=\"DemoPuzzleSolved\"/></interaction>"
                   "</puzzle_demo></throne>");
        AddTexture("puzzle.background", 1280, 768);
        AddTexture("puzzle.lever", 240, 160);
        AddSound("sfx.select");
        EnterCabinet();
        panel.SetupInventory();
        panel.SetVisible(true);
        panel.SetShown(true);
    }

    void EnterCabinet()
    {
        state.NextLocation(WideString(u"puzzle_demo"));
        state.CommitNavigation();
    }

    // A new puzzle on fresh layers, as the host makes one on each visit.
    DemoPuzzle& Create()
    {
        layers.Clear();
        puzzle = std::make_unique<DemoPuzzle>();
        puzzle->Create(&panel, &layers);
        return *puzzle;
    }

    // One frame in the host's order with the pointer at (x, y), the button going down
    // with press.
    void Step(int x, int y, bool press = false)
    {
        Point(x, y, press);
        panel.HandleInput();
        puzzle->HandleInput();
        puzzle->Update(frameSeconds);
        panel.Update(frameSeconds);
        sound.Step(frameSeconds);
    }
    void Idle(int frames)
    {
        for (int i = 0; i < frames; ++i)
            Step(100, 100);
    }

    int Selects() const
    {
        int count = 0;
        for (const SoundLog::Play& play : sound.Playing())
            count += play.name == "sfx.select";
        return count;
    }
};

TEST_F(DemoPuzzleTest, OnePullSurvivesLeavingAndAReloadAndTheNextPullSolves)
{
    DemoPuzzle& first = Create();
    EXPECT_EQ(first.state, DemoPuzzle::created);
    EXPECT_FALSE(panel.IsSkipMeterActive());
    Step(100, 100);
    EXPECT_EQ(first.state, DemoPuzzle::playing);
    EXPECT_TRUE(panel.IsSkipMeterActive());
    EXPECT_EQ(first.lever.frame, DemoPuzzle::leverUp);
    Step(leverX, leverY, true);
    EXPECT_EQ(first.pulls, 1);
    EXPECT_EQ(first.lever.frame, DemoPuzzle::leverDown);
    EXPECT_FALSE(first.IsBusy()) << "one pull leaves the puzzle free to leave";
    EXPECT_FALSE(state.IsEventSet(WideString(u"DemoPuzzleSolved")));

    SaveAndReloadPlayers();
    EnterCabinet();

    DemoPuzzle& again = Create();
    EXPECT_EQ(again.pulls, 1);
    Step(100, 100);
    EXPECT_EQ(again.lever.frame, DemoPuzzle::leverDown);
    Step(leverX, leverY, true);
    EXPECT_EQ(again.state, DemoPuzzle::solving);
    EXPECT_TRUE(again.WasSolvedByPlay());
    EXPECT_TRUE(again.IsBusy()) << "the closing second keeps the player in";
    EXPECT_FALSE(panel.IsSkipMeterActive());
    EXPECT_TRUE(state.IsEventSet(WideString(u"DemoPuzzleSolved")));
    Idle(55);
    EXPECT_FALSE(again.IsSolved()) << "solved a second after the pull";
    Idle(6);
    EXPECT_TRUE(again.IsSolved());
}

TEST_F(DemoPuzzleTest, SkipSolvesOnlyFromPlayAndLeavesTheLeverAlone)
{
    DemoPuzzle& puzzle = Create();
    puzzle.Skip();
    EXPECT_EQ(puzzle.state, DemoPuzzle::created) << "no skip before play starts";
    Step(100, 100);
    puzzle.Skip();
    EXPECT_EQ(puzzle.state, DemoPuzzle::solving);
    EXPECT_FALSE(panel.IsSkipMeterActive());
    EXPECT_TRUE(state.IsEventSet(WideString(u"DemoPuzzleSolved")));
    Step(leverX, leverY, true);
    EXPECT_EQ(puzzle.pulls, 0) << "the lever takes no pull while the puzzle closes";
    EXPECT_EQ(puzzle.lever.frame, DemoPuzzle::leverUp);
    Idle(61);
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_FALSE(puzzle.WasSolvedByPlay());
    puzzle.Skip();
    EXPECT_EQ(puzzle.state, DemoPuzzle::solved);
}

// The lever's zone 580,260 120x160: its left and top edges in, right and bottom out.
TEST_F(DemoPuzzleTest, OnlyClicksInTheLeversZonePullIt)
{
    DemoPuzzle& puzzle = Create();
    Step(100, 100);
    for (auto [x, y] : {std::pair{579, 340}, std::pair{700, 340}, std::pair{640, 259}, std::pair{640, 420}})
        Step(x, y, true);
    EXPECT_EQ(puzzle.pulls, 0);
    Step(580, 260, true);
    EXPECT_EQ(puzzle.pulls, 1);
    Step(699, 419, true);
    EXPECT_EQ(puzzle.pulls, 2);
    EXPECT_EQ(puzzle.state, DemoPuzzle::solving);
}

// "sfx.select" when the pointer comes onto the lever and on a pull, but never within
// 0.1 s of the last start.
TEST_F(DemoPuzzleTest, TheSelectSoundIsGuardedForATenthOfASecond)
{
    Create();
    Step(100, 100);
    Step(leverX, leverY);
    EXPECT_EQ(Selects(), 1);
    Step(leverX, leverY, true);
    EXPECT_EQ(Selects(), 1) << "the pull follows the hover within 0.1 s";
    Idle(6);
    Step(leverX, leverY);
    EXPECT_EQ(Selects(), 2);
}

} // namespace
