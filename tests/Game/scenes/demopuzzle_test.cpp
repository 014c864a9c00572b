/*
 * Plays the demo puzzle through the puzzle scene, from entering the cabinet to the closing second
 * after the solution. The puzzle is created on entry, playing from the first timed frame, solving
 * after the second pull or a skip, and solved about a second later. The tests drive it with frames
 * that carry a pointer position and a click, then read the puzzle, the scene's skip meter, the
 * event and the profile's counts. The number of pulls outlasts both leaving the scene and
 * reloading the players.
 */
#include "Game/puzzles/demopuzzle.h"

#include "Game/scenes/puzzlescene.h"
#include "Game/scenes/scenefixture.h"
#include "Port/w32/virtualkeys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

namespace {

// The throne room's cabinet holds the demo puzzle, played through the puzzle scene; its
// solution sets an event.
class DemoPuzzleTest : public SceneFixture {
protected:
    // The middle of the lever's zone: 580 + 120 / 2 and 260 + 160 / 2.
    static constexpr int leverX = 640;
    static constexpr int leverY = 340;

    PuzzleScene scene;

    void SetUp() override
    {
        LoadScenes("<throne type=\"nav\" path=\"Game/Nav/Throne\">"
                   "<puzzle_demo type=\"puzzle\" path=\"Game/Puzzle/Demo\">"
                   "<interaction name=\"Puzzle\" type=\"none\"><award event=\"DemoPuzzleSolved\"/></interaction>"
                   "</puzzle_demo></throne>");
        AddTexture("puzzle.background", 1280, 768);
        AddTexture("puzzle.lever", 240, 160);
        AddSound("sfx.select");
        AddSound("sfx.puzzle_solved");
        // The throne room has to be the current place before the cabinet is entered, since leaving
        // and solving both lead back there.
        state.NextLocation(WideString(u"throne"));
        state.CommitNavigation();
    }

    // Into the cabinet; the puzzle is created, play not started yet.
    DemoPuzzle& Enter()
    {
        SceneFixture::Enter(scene, u"puzzle_demo");
        auto* puzzle = dynamic_cast<DemoPuzzle*>(scene.puzzle.get());
        // An EXPECT, because an ASSERT can only be used in a function that returns nothing.
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // Entered, and the first timed frame has started play.
    DemoPuzzle& EnterAndPlay()
    {
        DemoPuzzle& puzzle = Enter();
        Frame(scene, 100, 100);
        EXPECT_EQ(puzzle.state, DemoPuzzle::playing);
        return puzzle;
    }
    void Idle(int frames)
    {
        // The pointer at 100, 100 is well off the lever, so idling also ends a hover.
        for (int i = 0; i < frames; ++i)
            Frame(scene, 100, 100);
    }

    // Looked up anew at each call, so the counts are right after the players are reloaded too.
    std::int32_t Finished() { return GetCurrentProfile()->current->gamePuzzlesFinished; }
    std::int32_t Skipped() { return GetCurrentProfile()->current->gamePuzzlesSkipped; }
    int Selects() const
    {
        int count = 0;
        for (const SoundLog::Play& play : sound.Playing())
            count += play.name == "sfx.select";
        return count;
    }
};

TEST_F(DemoPuzzleTest, APullSurvivesLeavingAndAReloadAndTheNextPullSolvesAsPlayed)
{
    DemoPuzzle& first = Enter();
    EXPECT_FALSE(scene.panel.IsSkipMeterActive());
    Frame(scene, 100, 100);
    EXPECT_EQ(first.state, DemoPuzzle::playing);
    EXPECT_TRUE(scene.panel.IsSkipMeterActive());
    EXPECT_EQ(first.lever.frame, DemoPuzzle::leverUp);
    Frame(scene, leverX, leverY, true);
    EXPECT_EQ(first.pulls, 1);
    EXPECT_EQ(first.lever.frame, DemoPuzzle::leverDown);
    EXPECT_FALSE(first.IsBusy()) << "one pull leaves the puzzle free to leave";
    EXPECT_FALSE(state.IsEventSet(WideString(u"DemoPuzzleSolved")));

    Press(VK_ESCAPE);
    Idle(2);
    EXPECT_EQ(Text(state.GetPendingLocation()), u"throne");
    // Left by hand, since no director runs here to carry out the pending change.
    scene.SceneExit();
    SaveAndReloadPlayers();

    // Entering creates a new puzzle, so its one pull can only come from the saved state.
    DemoPuzzle& again = Enter();
    EXPECT_EQ(again.pulls, 1);
    Frame(scene, 100, 100);
    // The lever is checked after a frame, once play has started again.
    EXPECT_EQ(again.lever.frame, DemoPuzzle::leverDown);
    Frame(scene, leverX, leverY, true);
    EXPECT_EQ(again.state, DemoPuzzle::solving);
    EXPECT_TRUE(again.IsBusy()) << "the closing second keeps the player in";
    EXPECT_FALSE(scene.panel.IsSkipMeterActive());
    EXPECT_TRUE(state.IsEventSet(WideString(u"DemoPuzzleSolved")));
    // 56 frames stop just short of the closing second, and ten more carry the puzzle past it.
    Idle(56);
    EXPECT_FALSE(again.IsSolved()) << "solved a second after the pull";
    Idle(10);
    EXPECT_TRUE(again.IsSolved());
    EXPECT_TRUE(again.WasSolvedByPlay());
    EXPECT_EQ(Finished(), 1);
    EXPECT_EQ(Skipped(), 0);
    EXPECT_EQ(Text(state.GetPendingLocation()), u"throne");
}

TEST_F(DemoPuzzleTest, SkipSolvesOnlyFromPlayLeavesTheLeverAloneAndCountsASkip)
{
    DemoPuzzle& puzzle = Enter();
    puzzle.Skip();
    EXPECT_EQ(puzzle.state, DemoPuzzle::created) << "no skip before play starts";
    Frame(scene, 100, 100);
    puzzle.Skip();
    EXPECT_EQ(puzzle.state, DemoPuzzle::solving);
    EXPECT_FALSE(scene.panel.IsSkipMeterActive());
    EXPECT_TRUE(state.IsEventSet(WideString(u"DemoPuzzleSolved")));
    Frame(scene, leverX, leverY, true);
    EXPECT_EQ(puzzle.pulls, 0) << "the lever takes no pull while the puzzle closes";
    EXPECT_EQ(puzzle.lever.frame, DemoPuzzle::leverUp);
    Idle(66);
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_FALSE(puzzle.WasSolvedByPlay());
    puzzle.Skip();
    EXPECT_EQ(puzzle.state, DemoPuzzle::solved);
    // A skip counts as finished as well as skipped, and the further Skip on the solved puzzle adds
    // to neither.
    EXPECT_EQ(Finished(), 1);
    EXPECT_EQ(Skipped(), 1);
}

// The lever's zone 580,260 120x160: its left and top edges in, right and bottom out.
TEST_F(DemoPuzzleTest, OnlyClicksInTheLeversZonePullIt)
{
    DemoPuzzle& puzzle = EnterAndPlay();
    // Each click misses by one edge only: 579 is a pixel left of the zone, 700 is 580 + 120, 259
    // is a pixel above it and 420 is 260 + 160.
    for (auto [x, y] : {std::pair{579, 340}, std::pair{700, 340}, std::pair{640, 259}, std::pair{640, 420}})
        Frame(scene, x, y, true);
    EXPECT_EQ(puzzle.pulls, 0);
    Frame(scene, 580, 260, true);
    EXPECT_EQ(puzzle.pulls, 1);
    // The last pixel inside at the opposite corner. As the second pull, it also starts the
    // solution.
    Frame(scene, 699, 419, true);
    EXPECT_EQ(puzzle.pulls, 2);
    EXPECT_EQ(puzzle.state, DemoPuzzle::solving);
}

// "sfx.select" when the pointer comes onto the lever and on a pull, but never within
// 0.1 s of the last start.
TEST_F(DemoPuzzleTest, TheSelectSoundIsGuardedForATenthOfASecond)
{
    EnterAndPlay();
    Frame(scene, leverX, leverY);
    EXPECT_EQ(Selects(), 1);
    Frame(scene, leverX, leverY, true);
    EXPECT_EQ(Selects(), 1) << "the pull follows the hover within 0.1 s";
    // Takes the pointer off the lever and lets the guard run out, so the next frame counts as a
    // new hover.
    Idle(6);
    Frame(scene, leverX, leverY);
    EXPECT_EQ(Selects(), 2);
}

} // namespace
