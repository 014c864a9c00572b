/*
 * Drives the chest puzzle through simulated frames, clicks and pointer moves, then checks both its
 * internal state and what it saves. Play runs from a lid click, through a short fade-in of six
 * turned tiles on a board of three columns and two rows, to swaps and quarter turns that solve it,
 * or to a skip. The fixture's helpers turn cell numbers into screen points, and the tests read the
 * chest's own fields between steps. Because tiles ignore clicks while they fade or glide, the
 * waits between steps are part of each scenario. The last two tests also record the draws and
 * compare them with stored ones.
 */
#include "Game/puzzles/cottagechestpuzzle.h"

#include "Strevan/Common/mathutil.h"
#include "puzzleharness.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The lid's zone is exactly the board: two steps of 168 plus a 170 px tile make 506 wide, and 168
// + 170 make 338 high. "Puzzle" has no zone, so no click completes it directly; it becomes done
// through a solve or a skip.
constexpr const char* chestInteractions =
    "<interaction name=\"OpenLid\" type=\"click\"><zone x=\"390\" y=\"260\" width=\"506\" height=\"338\"/></interaction>"
    "<interaction name=\"Puzzle\" type=\"custom\"/>";

// The chest in the room, its art and sounds loaded.
class CottageChestPuzzleTest : public PuzzleHarness {
protected:
    void SetUp() override
    {
        AddTexture("puzzle.background", 1280, 768);
        AddTexture("puzzle.open", 1280, 768);
        // 510 by 340 divides into three by two tiles of 170 px, which is where the 85 px centre
        // offset below comes from.
        AddTexture("puzzle.tiles", 510, 340);
        AddTexture("ui_inventory", 1024, 1024);
        for (const char* name : {"sfx.select", "sfx.rotate", "sfx.swap", "sfx.open", "sfx.puzzle_solved"})
            AddSound(name, 0.1);
        // Loaded but not entered, since some tests look at the chest before the lid opens.
        LoadPuzzle(u"Chest", "Game/Puzzle/CottageChest", chestInteractions);
    }

    // Looked up on each call, so it still fits after a test loads the puzzle again or re-enters
    // it.
    CottageChestPuzzle& Chest() { return *Puzzle<CottageChestPuzzle>(); }

    // Entered, the lid clicked open and the tiles faded in.
    void Opened()
    {
        EnterPuzzle();
        // The middle of the lid's zone: 390 + 506 / 2 and 260 + 338 / 2.
        Click(643, 429);
        ASSERT_TRUE(Interaction(u"Chest", u"OpenLid").done);
        // Longer than the 0.2 s fade, so every tile rests and takes clicks when this returns.
        Wait(0.3f);
        ASSERT_EQ(Chest().state, 1);
    }

    // Cells count along the rows from the top left: cell 4 is column 1, row 1, with its corner at
    // 558, 428 and its centre at 643, 513.
    static int CellX(int cell) { return 390 + 168 * (cell % 3); }
    static int CellY(int cell) { return 260 + 168 * (cell / 3); }
    static int CellCentreX(int cell) { return CellX(cell) + 85; }
    static int CellCentreY(int cell) { return CellY(cell) + 85; }
    CottageChestPuzzleItem& Tile(int t) { return Chest().items[t]; }
    // Tile numbers are fixed while cells change with each swap, so look a tile up before swapping
    // if it must be followed afterwards. The result is used as an index, so pass only cells 0 to
    // 5.
    int TileIn(int cell)
    {
        for (int t = 0; t < CottageChestPuzzle::tileCount; ++t)
            if (Tile(t).cell == cell)
                return t;
        return -1;
    }

    void ClickCell(int cell) { Click(CellCentreX(cell), CellCentreY(cell)); }
    void PointAt(int x, int y)
    {
        pointer = {x, y};
        MoveTo(x, y);
    }
    void ClickHere() { Click(pointer.first, pointer.second); }
    void RightClickHere() { RightClick(pointer.first, pointer.second); }
    // The wait lets both tiles finish gliding; a following swap that used one of them would
    // otherwise lose its click.
    void SwapCells(int a, int b)
    {
        ClickCell(a);
        ClickCell(b);
        Wait(1.5f);
    }
    // The arrow of the tile in that cell: 3 px beyond its body's corner at the board's edge.
    void PointAtArrow(int cell)
    {
        PointAt(CellCentreX(cell), CellCentreY(cell));
        const int column = cell % 3;
        const int row = cell / 3;
        // 88 is the 85 px half-tile plus 3. Cell 0 gives -88, -88, and cell 5 gives +88, +88. In
        // the middle column the x offset is 0, so cell 4 is pointed at straight below its centre.
        PointAt(CellCentreX(cell) + 88 * (column - 1), CellCentreY(cell) + 88 * (2 * row - 1));
    }
    void TurnUpright(int cell)
    {
        const int t = TileIn(cell);
        // A left click adds one quarter turn, so turn 1 needs three clicks and turn 3 needs one;
        // the outer remainder makes an upright tile need none instead of four.
        const int clicks = (4 - Tile(t).turn) % 4;
        PointAtArrow(cell);
        for (int i = 0; i < clicks; ++i)
            ClickHere();
    }

private:
    // Set only by PointAt. ClickCell and a plain MoveTo leave it alone, so call PointAt or
    // PointAtArrow before ClickHere or RightClickHere.
    std::pair<int, int> pointer;
};

TEST_F(CottageChestPuzzleTest, TilesStartShuffledAndTurnedAndWaitForTheLid)
{
    EnterPuzzle();
    // Indexed by tile, holding its cell: tile 0 starts in cell 2. Reading the board by cell gives
    // tiles 3 4 0 over 1 5 2.
    const int startCells[] = {2, 3, 5, 0, 1, 4};
    for (int t = 0; t < CottageChestPuzzle::tileCount; ++t) {
        EXPECT_EQ(Tile(t).cell, startCells[t]) << "tile " << t;
        // Turn 0 is excluded, so no tile starts upright and swaps alone cannot solve the chest.
        EXPECT_GE(Tile(t).turn, 1) << "tile " << t;
        EXPECT_LE(Tile(t).turn, 3) << "tile " << t;
        EXPECT_FLOAT_EQ(Tile(t).x, static_cast<float>(CellX(startCells[t])));
        EXPECT_FLOAT_EQ(Tile(t).sprite.rotation, Tile(t).TargetAngle());
    }
    Wait(1);
    EXPECT_EQ(Chest().state, 0);
    EXPECT_FALSE(host.panel.IsSkipMeterActive());
    EXPECT_EQ(Tile(0).state, CottageChestPuzzleItem::hidden);

    Click(643, 429);
    EXPECT_EQ(Chest().state, 1);
    EXPECT_TRUE(host.panel.IsSkipMeterActive());
    EXPECT_EQ(Tile(0).state, CottageChestPuzzleItem::appearing);
    // The click itself takes two frames, press and release, which is the share of the fade already
    // done.
    EXPECT_NEAR(Tile(0).sprite.GetAlpha(0), 2 * frameSeconds / 0.2f, 1e-4f) << "fades in over 0.2 s from the lid";
    Wait(0.2f);
    EXPECT_EQ(Tile(0).state, CottageChestPuzzleItem::resting);
}

TEST_F(CottageChestPuzzleTest, FiveSwapsAndTheArrowsSolveIt)
{
    Opened();
    // Tiles by cell, from 3 4 0 1 5 2: the swaps give 0 4 3 1 5 2, then 0 4 1 3 5 2, 0 1 4 3 5 2,
    // 0 1 5 3 4 2 and finally 0 1 2 3 4 5.
    for (const auto& [a, b] : {std::pair{0, 2}, {2, 3}, {1, 2}, {2, 4}, {2, 5}})
        SwapCells(a, b);
    for (int t = 0; t < CottageChestPuzzle::tileCount; ++t)
        ASSERT_EQ(Tile(t).cell, t);
    EXPECT_FALSE(Interaction(u"Chest", u"Puzzle").done);

    for (int cell = 0; cell < CottageChestPuzzle::tileCount; ++cell)
        TurnUpright(cell);
    MoveTo(1200, 400);
    Wait(2.5f);
    EXPECT_TRUE(Interaction(u"Chest", u"Puzzle").done);
    EXPECT_TRUE(Chest().WasSolvedByPlay());
    EXPECT_FALSE(host.panel.IsSkipMeterActive());
    EXPECT_FLOAT_EQ(Chest().open.GetAlpha(0), 1);
    EXPECT_TRUE(Chest().IsSolved());
    EXPECT_EQ(SceneBytes(), std::vector<std::uint8_t>{0xFF});
    SaveAndReenter();
    EXPECT_EQ(SceneBytes(), std::vector<std::uint8_t>{0xFF}) << "through the save";
    EXPECT_EQ(Chest().savedByte, 0xFF);
}

TEST_F(CottageChestPuzzleTest, TheSolveWaitsForEveryTileToSettleUpright)
{
    Opened();
    for (int t = 0; t < CottageChestPuzzle::tileCount; ++t) {
        // Cell and turn are the logical place; x, y and the sprite's rotation are the drawn one.
        // Both are set so that nothing is left to move.
        Tile(t).cell = t;
        Tile(t).x = static_cast<float>(CellX(t));
        Tile(t).y = static_cast<float>(CellY(t));
        Tile(t).turn = 0;
        Tile(t).sprite.SetRotation(0);
    }
    // Put off by a quarter turn before any frame runs, so the chest never sees a finished board
    // too early.
    Tile(4).turn = 1;
    Tile(4).sprite.SetRotation(pi / 2);
    PointAtArrow(4);
    RightClickHere();
    ASSERT_EQ(Tile(4).turn, 0);
    EXPECT_EQ(Chest().state, 1) << "still turning";
    // Stepping frame by frame stops at the first frame after the solve, while the leftover angle
    // can still be measured; one long wait would let it reach zero.
    for (int i = 0; i < 300 && Chest().state == 1; ++i)
        Wait(frameSeconds);
    EXPECT_LE(std::fabs(Tile(4).sprite.rotation), DegToRad(10));
    EXPECT_GT(std::fabs(Tile(4).sprite.rotation), 0.0f) << "within ten degrees is enough";
    EXPECT_TRUE(Chest().WasSolvedByPlay());
}

TEST_F(CottageChestPuzzleTest, ArrowButtonsTurnBothWaysWrappingAndClearTheSelection)
{
    Opened();
    struct Case {
        int start;
        bool right;
        int turn;
    };
    // Left adds one and right adds three, modulo four: 3 left gives 4, so 0, and 0 right gives 3.
    const Case cases[] = {{1, false, 2}, {3, false, 0}, {1, true, 0}, {0, true, 3}};
    const int t = TileIn(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.start << (c.right ? " right" : " left"));
        // Each pass needs a fresh selection. Had the arrow kept the last one, this click would
        // deselect it and the next check would fail.
        ClickCell(0);
        ASSERT_EQ(Chest().selected, TileIn(0));
        Tile(t).turn = c.start;
        PointAtArrow(4);
        // One number tells both tile and part: the plain index means the body, the index plus
        // arrowHover means its arrow.
        ASSERT_EQ(Chest().hovered, t + CottageChestPuzzle::arrowHover);
        EXPECT_TRUE(Chest().IsBusy()) << "while the pointer is on an arrow";
        if (c.right)
            RightClickHere();
        else
            ClickHere();
        EXPECT_EQ(Tile(t).turn, c.turn);
        EXPECT_EQ(Chest().selected, -1);
    }
    MoveTo(1200, 400);
    EXPECT_FALSE(Chest().IsBusy());
}

TEST_F(CottageChestPuzzleTest, FromThreeQuarterTurnsToNoneTurnsTheShortWay)
{
    Opened();
    const int t = TileIn(4);
    Tile(t).turn = 3;
    Tile(t).sprite.SetRotation(3 * pi / 2);
    PointAtArrow(4);
    ClickHere();
    ASSERT_EQ(Tile(t).turn, 0);
    float previous = Tile(t).sprite.rotation;
    // 270 degrees is drawn the same as -90, so the angle is moved down by a full turn and then
    // rises to 0 instead of unwinding through 270 degrees.
    EXPECT_LT(previous, 0.0f) << "went round to a quarter turn back";
    EXPECT_GT(previous, -pi / 2 - 0.01f);
    for (int i = 0; i < 120; ++i) {
        Wait(frameSeconds);
        EXPECT_GE(Tile(t).sprite.rotation, previous) << "frame " << i;
        previous = Tile(t).sprite.rotation;
    }
    // Compared exactly: the turn must end on its target, not just near it.
    EXPECT_EQ(Tile(t).sprite.rotation, 0);
}

TEST_F(CottageChestPuzzleTest, SelectingAgainDeselectsAndAThirdTileAfterASwapIsANewSelection)
{
    Opened();
    const int first = TileIn(0);
    ClickCell(0);
    EXPECT_EQ(Chest().selected, first);
    EXPECT_FLOAT_EQ(Tile(first).outline.GetAlpha(), 1);
    ClickCell(0);
    EXPECT_EQ(Chest().selected, -1);
    EXPECT_FLOAT_EQ(Tile(first).outline.GetAlpha(), 0);

    const int second = TileIn(1);
    ClickCell(0);
    ClickCell(1);
    EXPECT_EQ(Tile(first).cell, 1);
    EXPECT_EQ(Tile(second).cell, 0);
    EXPECT_EQ(Chest().selected, -1);
    Wait(1);
    ClickCell(3);
    EXPECT_EQ(Chest().selected, TileIn(3));
}

TEST_F(CottageChestPuzzleTest, AGlidingOrFadingTileTakesNoClick)
{
    EnterPuzzle();
    Click(643, 429);
    ClickCell(2);
    EXPECT_EQ(Chest().selected, -1) << "still fading in";
    EXPECT_EQ(Chest().hovered, -1);
    Wait(0.3f);

    const int moving = TileIn(0);
    ClickCell(0);
    ClickCell(1);
    ASSERT_EQ(Tile(moving).state, CottageChestPuzzleItem::gliding);
    // The tile already belongs to cell 1 while its sprite is still on the way there.
    MoveTo(CellCentreX(1), CellCentreY(1));
    ClickCell(1);
    EXPECT_EQ(Chest().selected, -1) << "gliding";
    EXPECT_FALSE(Tile(moving).arrow.IsShown());
    Wait(1);
    EXPECT_EQ(Tile(moving).state, CottageChestPuzzleItem::resting);
    // The pointer has not been moved since, so hovering picks the tile up as soon as it rests.
    EXPECT_EQ(Chest().hovered, moving);
}

TEST_F(CottageChestPuzzleTest, SkipOpensTheChestWithTheTilesAsTheyAre)
{
    EnterPuzzle();
    Wait(0.5f);
    // Called directly because the skip meter is not active until the lid opens.
    Chest().Skip();
    EXPECT_EQ(Chest().state, 0) << "only while playing";
    Click(643, 429);
    Wait(0.3f);
    const int cellOfZero = Tile(0).cell;
    const std::int32_t skippedBefore = GetCurrentProfile()->GetStats()->gamePuzzlesSkipped;
    SkipNow();
    EXPECT_TRUE(Interaction(u"Chest", u"Puzzle").done);
    EXPECT_FALSE(host.panel.IsSkipMeterActive());
    Wait(1);
    EXPECT_TRUE(Chest().IsSolved());
    EXPECT_FALSE(Chest().WasSolvedByPlay());
    EXPECT_EQ(Tile(0).cell, cellOfZero);
    EXPECT_EQ(SceneBytes(), std::vector<std::uint8_t>{0xFF});
    EXPECT_EQ(GetCurrentProfile()->GetStats()->gamePuzzlesSkipped, skippedBefore + 1);
}

TEST_F(CottageChestPuzzleTest, WithoutTheLidInteractionTheTilesNeverAppear)
{
    // Replaces the puzzle that SetUp loaded. With no interactions to act on, the chest stays in
    // state 0.
    LoadPuzzle(u"Chest", "Game/Puzzle/CottageChest", "");
    EnterPuzzle();
    Wait(1);
    EXPECT_EQ(Chest().state, 0);
    EXPECT_EQ(Chest().acts.count, 0);
}

// The lid opens, five swaps put each tile in its cell, the arrows turn each upright and the
// chest opens.
TEST_F(CottageChestPuzzleTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/puzzles/records/cottagechestpuzzle.draws", "CottageChestPuzzle", 0.5f);
    // Attached before entering, so the entry and the closed lid are recorded too; the local name
    // hides the harness's member, hence this->.
    this->course = &course;
    frameLength = 2 * frameSeconds;
    EnterPuzzle();
    Wait(0.5f);
    course.Note("click the lid at 643,429");
    Click(643, 429);
    Wait(0.5f);
    for (const auto& [a, b] : {std::pair{0, 2}, {2, 3}, {1, 2}, {2, 4}, {2, 5}}) {
        course.Note("click cells " + std::to_string(a) + " and " + std::to_string(b));
        SwapCells(a, b);
    }
    for (int cell = 0; cell < CottageChestPuzzle::tileCount; ++cell) {
        // Counted before turning, since afterwards the turn is 0.
        const int clicks = (4 - Tile(TileIn(cell)).turn) % 4;
        course.Note("click the arrow of cell " + std::to_string(cell) + " " + std::to_string(clicks) + " times");
        TurnUpright(cell);
        Wait(0.5f);
    }
    MoveTo(1200, 400);
    ASSERT_TRUE(SolvedWithin(Chest(), 300));
    course.Check();
}

// Clicks that solve nothing: a tile selected and clicked again, selected once more and
// then the middle tile turned back by its arrow's right button (the selection cleared);
// then the skip opens the chest with the tiles as they are.
TEST_F(CottageChestPuzzleTest, DrawsADeselectATurnBackAndASkip)
{
    DrawCourse course(shader, "Game/puzzles/records/cottagechestpuzzleskip.draws", "CottageChestPuzzle", 0.25f);
    frameLength = 2 * frameSeconds;
    Opened();
    // Attached only after the opening, which the other course already covers.
    this->course = &course;
    // The third click leaves the tile selected, so the arrow has a selection to clear.
    for (const char* what : {"selected", "clicked again: deselected", "selected"}) {
        course.Note("the tile of cell 0 at " + std::to_string(CellCentreX(0)) + "," + std::to_string(CellCentreY(0)) +
                    " " + what);
        ClickCell(0);
        Wait(0.5f);
    }
    const int t = TileIn(4);
    const int from = Tile(t).turn;
    PointAtArrow(4);
    course.Note("the arrow of cell 4 right-clicked: a quarter turn back, the selection cleared");
    RightClickHere();
    // Adding three modulo four is one quarter turn back without going negative: 1 gives 0 and 3
    // gives 2.
    ASSERT_EQ(Tile(t).turn, (from + 3) % 4);
    MoveTo(1200, 400);
    Wait(1);
    course.Note("skip: the chest opens with the tiles as they are");
    SkipNow();
    ASSERT_TRUE(SolvedWithin(Chest(), 300));
    course.Check();
}

} // namespace
