#include "Game/puzzles/cellarpuzzle.h"

#include "Game/core/players.h"
#include "Strevan/Common/stringvar.h"
#include "puzzleharness.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

constexpr PixelPoint tileCentres[CellarPuzzle::tileCount] = {
    {470, 153}, {583, 153}, {701, 151}, {817, 155}, {451, 235}, {573, 238}, {706, 237}, {836, 235},
    {433, 319}, {570, 322}, {714, 320}, {851, 315}, {413, 418}, {577, 413}, {721, 411}, {874, 406},
};
constexpr PixelPoint riddle{1020, 360};

// The cellar in the room, its art, sounds and riddle loaded.
class CellarPuzzleTest : public PuzzleHarness {
protected:
    void SetUp() override
    {
        AddTexture("puzzle.background", 1280, 768);
        AddTexture("puzzle.veggies", 300, 200);
        AddTexture("sliver", 32, 8);
        AddTexture("star2", 32, 32);
        for (const char* name : {"sfx.select", "sfx.glow", "sfx.swap", "sfx.open", "sfx.puzzle_solved"})
            AddSound(name, 0.1);
        DefineStringVar(u"Hint_CellarPuzzle_Riddle", u"Each row and each column keeps one of each.");
        LoadPuzzle(u"Cellar", "Game/Puzzle/Cellar");
        EnterPuzzle();
    }

    CellarPuzzle& Cellar() { return *Puzzle<CellarPuzzle>(); }
    CellarTile& Tile(int i) { return Cellar().tiles[i]; }
    void ClickTile(int i) { Click(tileCentres[i].x, tileCentres[i].y); }
    // Play has begun and every tile takes clicks.
    void Ready()
    {
        Wait(0.3f);
        ASSERT_EQ(Cellar().state, 1);
        ASSERT_EQ(Tile(0).state, CellarTile::ready);
    }
    std::array<int, CellarPuzzle::tileCount> Kinds()
    {
        std::array<int, CellarPuzzle::tileCount> kinds{};
        for (int i = 0; i < CellarPuzzle::tileCount; ++i)
            kinds[static_cast<std::size_t>(i)] = Tile(i).kind;
        return kinds;
    }
};

TEST_F(CellarPuzzleTest, TheHostMakesItWithAnUnsolvedGrid)
{
    Ready();
    EXPECT_EQ(host.puzzleIndex, 3);
    EXPECT_FALSE(Cellar().IsGridSolved());
    EXPECT_EQ(Tile(1).kind, 0);
    EXPECT_EQ(Tile(9).kind, 1) << "column 1 holds kind 1 twice";
    EXPECT_EQ(Tile(13).kind, 1);
    EXPECT_FALSE(Cellar().WasSolvedByPlay());
}

// Four swaps solve the grid: "Puzzle" is done, a wave of sparkles runs from the top-left
// tile, and the puzzle closes two seconds later, counted as played.
TEST_F(CellarPuzzleTest, FourSwapsSolveTheGrid)
{
    Ready();
    const std::int32_t playedBefore = GetCurrentProfile()->GetStats()->gamePuzzlesFinished;
    for (const auto& [a, b] : std::vector<std::array<int, 2>>{{0, 7}, {9, 10}, {11, 12}, {14, 15}}) {
        EXPECT_FALSE(Interaction(u"Cellar", u"Puzzle").done);
        ClickTile(a);
        EXPECT_EQ(Cellar().selectedTile, a);
        ClickTile(b);
        EXPECT_EQ(Cellar().selectedTile, -1);
    }
    EXPECT_TRUE(Cellar().IsGridSolved());
    EXPECT_TRUE(Cellar().WasSolvedByPlay());
    EXPECT_TRUE(Interaction(u"Cellar", u"Puzzle").done);
    EXPECT_EQ(Started("sfx.open"), 1);
    EXPECT_EQ(Started("sfx.swap"), 4);
    // The wave: each tile waits 0.1 s per row and per column.
    for (int i = 0; i < CellarPuzzle::tileCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Tile(i).state, CellarTile::celebrating);
        EXPECT_NEAR(Tile(i).timer, -0.1f * static_cast<float>(i % 4 + i / 4), 0.02f);
        EXPECT_TRUE(Cellar().sparkles[i].IsActive());
    }
    Wait(0.6f);
    EXPECT_FLOAT_EQ(Tile(15).sprite.GetAlpha(1), 1) << "every tile lit within 0.5 s";
    EXPECT_FALSE(Cellar().IsSolved());
    Wait(1.5f);
    EXPECT_TRUE(Cellar().IsSolved());
    Wait(0.5f);
    EXPECT_EQ(GetCurrentProfile()->GetStats()->gamePuzzlesFinished, playedBefore + 1);
}

TEST_F(CellarPuzzleTest, ClickingTheSelectedTileDeselectsIt)
{
    Ready();
    const auto kinds = Kinds();
    ClickTile(5);
    EXPECT_EQ(Cellar().selectedTile, 5);
    EXPECT_EQ(Cellar().sparkles[5].state, TileSparkle::glowing);
    EXPECT_EQ(Started("sfx.glow"), 1);
    ClickTile(5);
    EXPECT_EQ(Cellar().selectedTile, -1);
    EXPECT_EQ(Cellar().sparkles[5].state, TileSparkle::fading);
    EXPECT_EQ(Kinds(), kinds);
}

// Tiles take no clicks while they appear, while an item is held, or once "Puzzle" is
// done.
TEST_F(CellarPuzzleTest, TilesIgnoreClicksWhenLocked)
{
    Wait(1.0f / 60);
    ASSERT_EQ(Cellar().state, 1);
    ClickTile(0);
    EXPECT_EQ(Cellar().selectedTile, -1) << "in the first 0.2 s";

    Ready();
    host.panel.ShowSkipMeter(false);
    Buy(u"Key");
    HoldItem(u"key");
    MoveTo(tileCentres[0].x, tileCentres[0].y);
    EXPECT_EQ(Cellar().hoveredTile, -1) << "with an item held";
    ClickTile(0);
    EXPECT_EQ(Cellar().selectedTile, -1) << "the click sends the item home";
    Wait(1);
    MoveTo(tileCentres[0].x, tileCentres[0].y);
    EXPECT_EQ(Cellar().hoveredTile, 0);

    Complete(u"Puzzle");
    MoveTo(tileCentres[1].x, tileCentres[1].y);
    ClickTile(1);
    EXPECT_EQ(Cellar().hoveredTile, -1) << "once the first interaction is done";
    EXPECT_EQ(Cellar().selectedTile, -1);
}

// Only a press that starts in the zone opens the riddle, and a press while it shows
// does not open it again.
TEST_F(CellarPuzzleTest, TheRiddleOpensOnAFreshPressInItsZone)
{
    Ready();
    HelpText& text = Cellar().helpText;
    Press(900, 360);
    MoveTo(riddle.x, riddle.y);
    Release(riddle.x, riddle.y);
    EXPECT_FALSE(text.IsActive()) << "pressed outside, let go inside";
    Press(riddle.x, riddle.y);
    ASSERT_TRUE(text.IsActive());
    Release(riddle.x, riddle.y);
    Wait(0.5f);
    const float shown = text.clock;
    Click(riddle.x, riddle.y);
    EXPECT_GT(text.clock, shown) << "shown once, not again";
    MoveTo(640, 600);
    EXPECT_FALSE(text.IsActive() && text.state == 0) << "gone once the pointer leaves";
}

TEST_F(CellarPuzzleTest, SkipShowsTheWaveWithTheGridUnsolved)
{
    Wait(0.1f);
    SkipNow();
    Wait(0.1f);
    EXPECT_TRUE(Interaction(u"Cellar", u"Puzzle").done);
    EXPECT_EQ(Tile(0).state, CellarTile::celebrating);
    EXPECT_FALSE(Cellar().IsGridSolved());
    Wait(2);
    EXPECT_TRUE(Cellar().IsSolved());
    EXPECT_FALSE(Cellar().WasSolvedByPlay());
}

// Four swaps solve the grid and the wave of sparkles runs over the tiles.
TEST_F(CellarPuzzleTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/puzzles/records/cellarpuzzle.draws", "CellarPuzzle", 0.5f);
    this->course = &course;
    frameLength = 2 * frameSeconds;
    Wait(0.5f);
    for (const int tile : {0, 7, 9, 10, 11, 12, 14, 15}) {
        course.Note("click tile " + std::to_string(tile) + " at " + std::to_string(tileCentres[tile].x) + "," +
                    std::to_string(tileCentres[tile].y));
        ClickTile(tile);
        Wait(0.5f);
    }
    ASSERT_TRUE(SolvedWithin(Cellar(), 300));
    course.Check();
}

// The riddle zone's hint, a tile selected and clicked again (its sparkles fade), then the
// skip: the wave runs over the unsolved grid and the cellar opens.
TEST_F(CellarPuzzleTest, DrawsTheRiddleADeselectAndASkip)
{
    DrawCourse course(shader, "Game/puzzles/records/cellarpuzzleskip.draws", "CellarPuzzle", 0.25f);
    frameLength = 2 * frameSeconds;
    Ready();
    this->course = &course;
    course.Note("click the riddle at " + std::to_string(riddle.x) + "," + std::to_string(riddle.y) + ": the hint");
    Click(riddle.x, riddle.y);
    Wait(1);
    for (const char* what : {"selected", "clicked again: deselected"}) {
        course.Note("tile 0 at " + std::to_string(tileCentres[0].x) + "," + std::to_string(tileCentres[0].y) + " " + what);
        ClickTile(0);
        Wait(0.75f);
    }
    course.Note("skip: the wave over the unsolved grid");
    SkipNow();
    ASSERT_TRUE(SolvedWithin(Cellar(), 300));
    ASSERT_FALSE(Cellar().IsGridSolved());
    course.Check();
}

} // namespace
