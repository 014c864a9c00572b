/*
 * Drives the zeppelin puzzle with simulated pointer input and checks how its ten cell-shaped parts
 * are picked up, snapped to a grid of 28 px cells, or sent home. Playing brings the puzzle to the
 * state in which parts can be dragged; DropPartOn then turns a grid cell into a press, a move and
 * a release. The tests of Collides and FindOverlaps bypass the pointer and set grid cells
 * directly. The rest let frames pass and then read the live puzzle, so waits and the order of
 * steps matter. The last two tests run whole courses with a draw recorder attached.
 */
#include "Game/puzzles/zeppelinpuzzle.h"

#include "Strevan/Common/mathutil.h"
#include "puzzleharness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

// Robot and Parts are the two steps that play waits for, and Puzzle is the one the solved or
// skipped game marks as done. The tests look these names up, so they must match exactly.
constexpr const char* zeppelinInteractions =
    "<interaction name=\"Puzzle\" type=\"custom\" level=\"0\"/>"
    "<interaction name=\"Robot\" type=\"click\" level=\"0\"><zone x=\"900\" y=\"300\" width=\"200\" height=\"200\"/>"
    "</interaction>"
    "<interaction name=\"Parts\" type=\"click\" level=\"0\"><zone x=\"400\" y=\"100\" width=\"200\" height=\"100\"/>"
    "</interaction>";

// A press let go too soon leaves the part in hand, so a drag that is meant to drop must hold this
// many frames.
constexpr int partDragFrames = 15; // longer than a click

// Column and row of the grid cell under the top left corner of a part's mask.
struct Cell {
    int gx, gy;
};
// The one exact cover of the frame, by part.
constexpr Cell solvedCells[ZeppelinPuzzle::partCount] = {{2, 1},  {7, 2}, {9, 8}, {11, 0}, {4, 4},
                                                      {3, 9},  {13, 5}, {0, 8}, {0, 5}, {9, 5}};

// Screen x of a column's left edge: column 11 gives 370 + 308 = 678. There is no range check, so
// tests also use it for corners from which a part reaches past the grid.
int CornerX(int gx) { return 370 + 28 * gx; }
int CornerY(int gy) { return 228 + 28 * gy; }

class ZeppelinPuzzleTest : public PuzzleHarness {
protected:
    void SetUp() override
    {
        AddTexture("puzzle.background", 1280, 768);
        for (const char* name : {"puzzle.cover0", "puzzle.cover1", "puzzle.dog", "puzzle.tail", "puzzle.tailmask"})
            AddTexture(name, 100, 100);
        AddTexture("puzzle.head", 172, 224);
        AddTexture("puzzle.parts", 560, 480);
        AddTexture("puzzle.partglows", 560, 480);
        for (const char* name : {"sfx.pickup", "sfx.drop", "sfx.tinbotbark", "sfx.engine", "sfx.puzzle_solved"})
            AddSound(name, 0.1);
        LoadPuzzle(u"Zeppelin", "Game/Puzzle/Zeppelin", zeppelinInteractions);
    }

    // Dereferences the loaded puzzle, so it may be called only after SetUp has run LoadPuzzle.
    ZeppelinPuzzle& Zeppelin() { return *Puzzle<ZeppelinPuzzle>(); }
    // A reference to the live part: tests read its state through it while frames pass, and
    // FindOverlaps' test also writes to it.
    ZeppelinPuzzleItem& Part(int n) { return Zeppelin().parts[n]; }
    // The lookup result is dereferenced unchecked, so the name must be one of those in
    // zeppelinInteractions.
    bool Done(const char16_t* name) { return state.FindInteraction(puzzleName, WideString(name))->done; }

    // Entered with the robot and the parts done and every part landed on the table.
    void Playing()
    {
        // Both steps are completed before entry, so play does not have to wait for them.
        Complete(u"Robot");
        Complete(u"Parts");
        EnterPuzzle();
        Wait(0.1f);
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_EQ(Zeppelin().state, 1);
    }
    // Presses the part's home centre, moves the pointer so that its corner comes to the
    // point, and lets go after the hold.
    void DragPartTo(int n, int x, int y, int frames = partDragFrames)
    {
        const ZeppelinPuzzleItem& part = Part(n);
        // 14 is half a cell, so this is the middle of the part: part 7, 3 cells wide with its
        // corner at x 798, is pressed at 798 + 42 = 840.
        const int cx = static_cast<int>(part.position.x) + 14 * part.width;
        const int cy = static_cast<int>(part.position.y) + 14 * part.height;
        // Pointer and corner move by the same distance, which keeps the grip on the part's middle.
        // Part 7 going from corner (798, 258) to (370, 452) is pressed at (840, 300) and let go at
        // (412, 494).
        Drag(cx, cy, cx + x - static_cast<int>(part.position.x), cy + y - static_cast<int>(part.position.y), frames);
    }
    void DropPartOn(int n, Cell cell) { DragPartTo(n, CornerX(cell.gx), CornerY(cell.gy)); }
    // Compares exactly, without tolerance, so a part that has merely come close to its home does
    // not count.
    bool AtHome(int n) { return Part(n).position.x == Part(n).home.x && Part(n).position.y == Part(n).home.y; }
};

// Builds a detached part from the mask of part n, so collisions can be tried at any cell without
// moving the live one. MeasureMask derives the width and height from the copied mask. The callers
// enter the puzzle before they use it.
ZeppelinPuzzleItem PartAt(const ZeppelinPuzzle& puzzle, int n, int gx, int gy)
{
    ZeppelinPuzzleItem part;
    std::copy(std::begin(puzzle.parts[n].mask), std::end(puzzle.parts[n].mask), std::begin(part.mask));
    part.MeasureMask();
    part.gx = gx;
    part.gy = gy;
    return part;
}

} // namespace

TEST_F(ZeppelinPuzzleTest, PartsAreMeasuredFromTheirMasksAndKeepTheirHomeCentres)
{
    // Size in cells, and the home centre in pixels.
    struct Case {
        int width, height, centreX, centreY;
    };
    constexpr Case table[ZeppelinPuzzle::partCount] = {{3, 4, 350, 150}, {6, 3, 580, 150}, {6, 3, 800, 150},
                                                       {4, 4, 320, 300}, {5, 5, 580, 610}, {6, 2, 350, 610},
                                                       {2, 3, 320, 450}, {3, 3, 840, 300}, {4, 3, 800, 610},
                                                       {4, 3, 840, 450}};
    EnterPuzzle();
    // Checked first and fatally, because the loop below indexes the parts up to this count.
    ASSERT_EQ(Zeppelin().parts.count, ZeppelinPuzzle::partCount);
    for (int n = 0; n < ZeppelinPuzzle::partCount; ++n) {
        SCOPED_TRACE(n);
        const Case& c = table[n];
        EXPECT_EQ(Part(n).width, c.width);
        EXPECT_EQ(Part(n).height, c.height);
        // The home is stored as a corner, half the size away from the centre: part 0, 3 x 4 cells
        // around (350, 150), has its home at (308, 94).
        EXPECT_FLOAT_EQ(Part(n).home.x + 14.0f * static_cast<float>(c.width), static_cast<float>(c.centreX));
        EXPECT_FLOAT_EQ(Part(n).home.y + 14.0f * static_cast<float>(c.height), static_cast<float>(c.centreY));
        // Parts has not been completed here, so nothing lies on the table yet.
        EXPECT_EQ(Part(n).state, ZeppelinPuzzleItem::hidden);
        // The picture is one cell larger than the mask each way: 112 x 140 px for the 3 x 4 part
        // 0.
        EXPECT_EQ(Part(n).sprite.image.frameWidth, 28 * (c.width + 1));
        EXPECT_EQ(Part(n).sprite.image.frameHeight, 28 * (c.height + 1));
    }
}

TEST_F(ZeppelinPuzzleTest, TheSolutionCoversTheFrameExactlyOnce)
{
    EnterPuzzle();
    // A copy, in which the blocked cells are already taken; the parts are added to it one by one.
    ZeppelinPuzzle::Grid grid = ZeppelinPuzzle::frame;
    for (int n = 0; n < ZeppelinPuzzle::partCount; ++n) {
        const ZeppelinPuzzleItem part = PartAt(Zeppelin(), n, solvedCells[n].gx, solvedCells[n].gy);
        // Tested before the part's own cells are marked, so it catches an overlap with the parts
        // before it. It also keeps the indices below inside the grid.
        ASSERT_FALSE(ZeppelinPuzzle::Collides(grid, part)) << n;
        // Marks solid mask cells only, row by row. The bounding box would be too much: part 0 at
        // (2, 1) has a hole over the blocked cell (3, 3).
        for (int j = 0; j < part.height; ++j)
            for (int i = 0; i < part.width; ++i)
                if (part.Solid(i, j))
                    grid[static_cast<std::size_t>((part.gy + j) * ZeppelinPuzzle::columns + part.gx + i)] = 1;
    }
    // With no collision on the way, a 1 everywhere means that no cell was left open either.
    for (const std::int32_t taken : grid)
        EXPECT_EQ(taken, 1);
}

TEST_F(ZeppelinPuzzleTest, CollidesOutsideTheGridAndOnTakenCells)
{
    struct Case {
        const char* what;
        int part, gx, gy;
        bool collides;
    };
    // The edge cases fix the grid at 15 x 11 cells. Part 6 is 2 wide and fits at column 13,
    // covering 13 and 14, but not at 14; part 5 is 2 high and fits at row 9, covering 9 and 10,
    // but not at 10.
    const Case table[] = {
        {"in place", 0, 2, 1, false},          {"left of the grid", 7, -1, 8, true},
        {"right of the grid", 6, 14, 5, true}, {"right edge", 6, 13, 5, false},
        {"above the grid", 3, 11, -1, true},   {"below the grid", 5, 3, 10, true},
        {"bottom edge", 5, 3, 9, false},       {"on a blocked cell", 0, 1, 1, true},
        {"hole over a blocked cell", 0, 2, 1, false}, // mask cell (1, 2) over blocked (3, 3)
        {"solid over a blocked cell", 7, 2, 2, true},
    };
    EnterPuzzle();
    for (const Case& c : table)
        EXPECT_EQ(ZeppelinPuzzle::Collides(ZeppelinPuzzle::frame, PartAt(Zeppelin(), c.part, c.gx, c.gy)), c.collides)
            << c.what;

    // An empty grid with a single taken cell at column 7, row 5. Part 7 is 3 x 3: at (5, 3) its
    // last corner lands on that cell, while at (4, 3) it ends at column 6 and misses it.
    ZeppelinPuzzle::Grid grid{};
    grid[static_cast<std::size_t>(5 * ZeppelinPuzzle::columns + 7)] = 3;
    EXPECT_TRUE(ZeppelinPuzzle::Collides(grid, PartAt(Zeppelin(), 7, 5, 3))) << "any value but 0 is taken";
    EXPECT_FALSE(ZeppelinPuzzle::Collides(grid, PartAt(Zeppelin(), 7, 4, 3)));
}

TEST_F(ZeppelinPuzzleTest, FindOverlapsListsThePlacedPartsUnderTheDroppedOne)
{
    // The result and the list are read together: true with an empty list means the part cannot lie
    // there at all, true with entries means it lies on those parts, and false means the cells are
    // free.
    struct Case {
        const char* what;
        Cell at;
        std::vector<std::int32_t> overlaps;
        bool found;
    };
    // Part 8 placed on its cells (0, 5), part 7 on (0, 8), part 1 loose on the table;
    // part 6 (2 x 3) is the one dropped.
    const Case table[] = {
        {"free cells", {13, 5}, {}, false},
        {"out of the grid", {14, 5}, {}, true},
        {"blocked cells", {2, 5}, {}, true},
        {"over part 8", {0, 5}, {8}, true},
        {"over parts 8 and 7", {0, 6}, {7, 8}, true},
    };
    Playing();
    // The parts are placed by writing their fields, without a drop. Part 8 then takes rows 5 to 7
    // and part 7 rows 8 to 10, so part 6, 3 high, touches both from row 6.
    for (const int n : {7, 8}) {
        Part(n).state = ZeppelinPuzzleItem::placed;
        Part(n).gx = solvedCells[n].gx;
        Part(n).gy = solvedCells[n].gy;
    }
    Part(1).gx = 0;
    Part(1).gy = 5; // not placed: never counts
    // Starts with a stray entry and is reused for all cases, which shows that each call clears
    // what the list held.
    std::vector<std::int32_t> overlaps{99};
    for (const Case& c : table) {
        Part(6).gx = c.at.gx;
        Part(6).gy = c.at.gy;
        EXPECT_EQ(Zeppelin().FindOverlaps(6, overlaps), c.found) << c.what;
        EXPECT_EQ(overlaps, c.overlaps) << c.what;
    }
}

TEST_F(ZeppelinPuzzleTest, PlayWaitsForTheRobotAndThePartsThatFlyHome)
{
    EnterPuzzle();
    Wait(0.5f);
    EXPECT_EQ(Zeppelin().state, 0);
    EXPECT_FALSE(Zeppelin().dog.IsVisible());

    Complete(u"Robot");
    Wait(0.1f);
    EXPECT_TRUE(Zeppelin().dog.IsVisible());
    EXPECT_EQ(Zeppelin().state, 0) << "the parts are not out yet";
    // A negative time is the delay still to run: the bark was set 1 s ahead and 0.1 s of that has
    // passed.
    const float bark = SoundTime("sfx.tinbotbark");
    EXPECT_NEAR(bark, -1 + 0.1f, 0.02f) << "barks after 1 s";

    Complete(u"Parts");
    // Runs a single frame, so the distance measured below is that of one step of the flight.
    MoveTo(0, 0);
    EXPECT_EQ(Zeppelin().state, 1);
    EXPECT_TRUE(host.panel.IsSkipMeterActive());
    // Part 1 starts at the grid corner, its way home 226 px away: the first step runs at
    // the 1000 px/s limit; the last steps slow down to 8 x the distance left.
    const Vector2 start{370, 228};
    // Home is at (496, 108), so the way is the hypotenuse of 126 and 120, about 174 px.
    const float way = std::hypot(Part(1).home.x - start.x, Part(1).home.y - start.y);
    const float moved = std::hypot(Part(1).position.x - start.x, Part(1).position.y - start.y);
    EXPECT_NEAR(moved, 1000.0f / 60, 0.01f);
    // 125 px is where the two speeds meet, 8 x 125 = 1000. Starting farther away than that is what
    // puts the first step at the limit.
    EXPECT_GT(way, 125);
    Wait(0.3f);
    ASSERT_EQ(Part(1).state, ZeppelinPuzzleItem::flyingHome);
    const float left = std::hypot(Part(1).home.x - Part(1).position.x, Part(1).home.y - Part(1).position.y);
    Wait(1.0f / 60);
    const float leftNext =
        std::hypot(Part(1).home.x - Part(1).position.x, Part(1).home.y - Part(1).position.y);
    // Makes sure the part is already in the slow stretch, where one frame covers 8/60 of the
    // distance left; the next check holds only there.
    EXPECT_LT(8 * left, 1000);
    EXPECT_NEAR(left - leftNext, 8 * left / 60, 0.01f);
    // Shrinking by a fixed share alone would not bring a part exactly home, so AtHome's strict
    // comparison also checks that the flight ends on the spot.
    Wait(3);
    for (int n = 0; n < ZeppelinPuzzle::partCount; ++n) {
        EXPECT_EQ(Part(n).state, ZeppelinPuzzleItem::free) << n;
        EXPECT_TRUE(AtHome(n)) << n;
    }
    EXPECT_EQ(Started("sfx.tinbotbark"), 1);
}

TEST_F(ZeppelinPuzzleTest, TenDropsOnTheSolutionSolveThePuzzle)
{
    Playing();
    // Taken beforehand because the count belongs to the profile; only the increase is the puzzle's
    // doing.
    const std::int32_t playedBefore = GetCurrentProfile()->GetStats()->gamePuzzlesFinished;
    for (int n = 0; n < ZeppelinPuzzle::partCount; ++n) {
        SCOPED_TRACE(n);
        DropPartOn(n, solvedCells[n]);
        // Fatal, because one part that does not stay makes the solution impossible.
        ASSERT_EQ(Part(n).state, ZeppelinPuzzleItem::placed);
        EXPECT_FLOAT_EQ(Part(n).position.x, static_cast<float>(CornerX(solvedCells[n].gx)));
        EXPECT_FLOAT_EQ(Part(n).position.y, static_cast<float>(CornerY(solvedCells[n].gy)));
    }
    EXPECT_EQ(Started("sfx.pickup"), ZeppelinPuzzle::partCount);
    // The end runs in stages: state 3 just after the last drop, state 10 about 1.5 s later, and
    // the statistics are read another half second on.
    Wait(0.1f);
    EXPECT_EQ(Zeppelin().state, 3);
    EXPECT_TRUE(Done(u"Puzzle"));
    EXPECT_EQ(Started("sfx.engine"), 1);
    EXPECT_FALSE(host.panel.IsSkipMeterActive());
    EXPECT_TRUE(Zeppelin().WasSolvedByPlay());
    Wait(1.5f);
    EXPECT_EQ(Zeppelin().state, 10);
    Wait(0.5f);
    EXPECT_EQ(GetCurrentProfile()->GetStats()->gamePuzzlesFinished, playedBefore + 1);
}

TEST_F(ZeppelinPuzzleTest, APartDroppedOutsideOrOnBlockedCellsFliesHomeGlowingRedOverThem)
{
    // The point is where the part's corner is carried to, in pixels. From column 13 a part 3 wide
    // reaches column 15, and from row 9 one 4 high reaches row 12, both past the grid.
    struct Case {
        const char* what;
        int x, y;
    };
    // Part 0 (3 x 4) over the frame's blocked corner, past the right edge, below the grid.
    for (const Case c : {Case{"blocked", CornerX(0), CornerY(0)}, Case{"right", CornerX(13), CornerY(3)},
                         Case{"below", CornerX(5), CornerY(9)}}) {
        SCOPED_TRACE(c.what);
        // Each case enters the puzzle anew, after the SceneExit that ends the one before.
        Playing();
        const ZeppelinPuzzleItem& part = Part(0);
        const int cx = static_cast<int>(part.home.x) + 42;
        const int cy = static_cast<int>(part.home.y) + 56;
        // Pressed and moved by hand instead of through DragPartTo, since the glow has to be read
        // before the release.
        Press(cx, cy);
        // Multiplying before dividing makes the last step land exactly on the target despite
        // integer division: for 62 px the first step is 62 / 15 = 4 and the fifteenth 62.
        for (int i = 1; i <= partDragFrames; ++i)
            MoveTo(cx + (c.x - static_cast<int>(part.home.x)) * i / partDragFrames,
                   cy + (c.y - static_cast<int>(part.home.y)) * i / partDragFrames);
        // Wrapped in a string so that the text is compared and not the pointers.
        if (std::string(c.what) == "blocked") {
            EXPECT_EQ(part.glow.colour, 0xffff0000u);
            EXPECT_FLOAT_EQ(part.glow.GetAlpha(0), 0.7f);
        } else {
            EXPECT_FLOAT_EQ(part.glow.GetAlpha(0), 0) << "no glow off the grid";
        }
        // Half of 3 x 4 cells is 42 x 56 px, so the corner stays on the case's point.
        Release(c.x + 42, c.y + 56);
        EXPECT_EQ(part.state, ZeppelinPuzzleItem::flyingHome);
        Wait(3);
        EXPECT_EQ(part.state, ZeppelinPuzzleItem::free);
        EXPECT_TRUE(AtHome(0));
        host.SceneExit();
    }
}

TEST_F(ZeppelinPuzzleTest, AGlowOnFreeCellsIsBlueEvenOverPlacedParts)
{
    Playing();
    DropPartOn(8, solvedCells[8]);
    const ZeppelinPuzzleItem& part = Part(6);
    // The middle of part 6, half of 2 x 3 cells from its corner. It is not let go in this test, so
    // the glow and the dimming are those of a part in hand.
    Press(static_cast<int>(part.home.x) + 28, static_cast<int>(part.home.y) + 42);
    MoveTo(CornerX(0) + 28, CornerY(5) + 42);
    EXPECT_EQ(part.glow.colour, 0xff98f7ffu);
    EXPECT_FLOAT_EQ(part.glow.GetAlpha(0), 0.7f);
    EXPECT_FLOAT_EQ(Part(8).sprite.GetAlpha(0), 0.4f) << "placed parts dim while another is in hand";
}

TEST_F(ZeppelinPuzzleTest, APartDroppedOnTwoPlacedPartsStaysAndSendsBothHome)
{
    Playing();
    DropPartOn(8, solvedCells[8]);
    DropPartOn(7, solvedCells[7]);
    ASSERT_EQ(Part(7).state, ZeppelinPuzzleItem::placed);
    // From row 6 the part covers rows 6 to 8, which belong to part 8 down to row 7 and to part 7
    // from row 8.
    DropPartOn(6, Cell{0, 6});
    EXPECT_EQ(Part(6).state, ZeppelinPuzzleItem::placed);
    EXPECT_FLOAT_EQ(Part(6).position.x, static_cast<float>(CornerX(0)));
    EXPECT_FLOAT_EQ(Part(6).position.y, static_cast<float>(CornerY(6)));
    EXPECT_EQ(Part(7).state, ZeppelinPuzzleItem::flyingHome);
    EXPECT_EQ(Part(8).state, ZeppelinPuzzleItem::flyingHome);
    Wait(3);
    EXPECT_TRUE(AtHome(7));
    EXPECT_TRUE(AtHome(8));
    EXPECT_EQ(Part(6).state, ZeppelinPuzzleItem::placed);
}

TEST_F(ZeppelinPuzzleTest, SnappingRoundsHalfACellAndTruncatesTowardsZero)
{
    // The cell is read only for a part that is expected to stay.
    struct Case {
        int part, x, y;
        bool placed;
        Cell cell;
    };
    // Part 7 (3 x 3) fits at (0, 8), part 3 at (11, 0); the corner's cell rounds half a
    // cell up, and what lies up to one and a half cells before the grid snaps into it.
    const Case table[] = {
        {7, 329, CornerY(8), true, {0, 8}},       {7, 328, CornerY(8), false, {}},
        {7, 383, CornerY(8) + 13, true, {0, 8}},  {7, CornerX(0) - 14, CornerY(8) - 14, true, {0, 8}},
        {3, CornerX(11), 187, true, {11, 0}},     {3, CornerX(11), 186, false, {}},
    };
    // The column is (x - 370 + 14) / 28 in whole numbers. 329 gives -27 / 28 = 0 and stays; 328
    // gives -28 / 28 = -1 and is outside; 383 gives 27 / 28 = 0. Rows work alike from 228: 187
    // gives 0 and 186 gives -1.
    for (const Case& c : table) {
        SCOPED_TRACE(std::to_string(c.part) + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
        Playing();
        DragPartTo(c.part, c.x, c.y);
        const ZeppelinPuzzleItem& part = Part(c.part);
        if (c.placed) {
            EXPECT_EQ(part.state, ZeppelinPuzzleItem::placed);
            // The part has moved from where it was let go to the corner of its cell.
            EXPECT_FLOAT_EQ(part.position.x, static_cast<float>(CornerX(c.cell.gx)));
            EXPECT_FLOAT_EQ(part.position.y, static_cast<float>(CornerY(c.cell.gy)));
        } else {
            EXPECT_EQ(part.state, ZeppelinPuzzleItem::flyingHome);
        }
        host.SceneExit();
    }
}

TEST_F(ZeppelinPuzzleTest, AQuickClickKeepsThePartInHandUntilALaterRelease)
{
    Playing();
    const int cx = static_cast<int>(Part(7).home.x) + 42;
    const int cy = static_cast<int>(Part(7).home.y) + 42;
    // Press and release come too close together to count as a drag, so the release does not drop
    // the part.
    Click(cx, cy);
    EXPECT_EQ(Zeppelin().HeldPart(), 7);
    EXPECT_TRUE(Zeppelin().IsBusy());
    // No button is down here; the held part follows the pointer by the same -100 and +50.
    MoveTo(cx - 100, cy + 50);
    EXPECT_FLOAT_EQ(Part(7).position.x, Part(7).home.x - 100);
    EXPECT_FLOAT_EQ(Part(7).position.y, Part(7).home.y + 50);
    EXPECT_EQ(Part(7).sprite.GetDepth(), 16);
    Wait(0.2f);
    Click(cx - 100, cy + 50);
    // -1 stands for an empty hand.
    EXPECT_EQ(Zeppelin().HeldPart(), -1);
    EXPECT_EQ(Started("sfx.drop"), 2) << "the hover and the drop";
}

TEST_F(ZeppelinPuzzleTest, ReenteringShowsTheDogWithoutABarkAndThePartsAtHome)
{
    EnterPuzzle();
    Complete(u"Robot");
    Complete(u"Parts");
    // Long enough for the delayed bark to start and for the parts to land.
    Wait(3);
    ASSERT_EQ(Started("sfx.tinbotbark"), 1);
    // Placed before leaving, so that finding it at home again shows that placements are not kept.
    DropPartOn(0, solvedCells[0]);
    SaveAndReenter();
    EXPECT_TRUE(Zeppelin().dog.IsVisible());
    EXPECT_FLOAT_EQ(Zeppelin().dog.GetAlpha(0), 1);
    EXPECT_FLOAT_EQ(Zeppelin().cover0.GetAlpha(0), 0);
    for (int n = 0; n < ZeppelinPuzzle::partCount; ++n)
        EXPECT_TRUE(AtHome(n)) << n;
    MoveTo(0, 0);
    EXPECT_EQ(Zeppelin().state, 1);
    // Longer than the 1 s delay of the bark, so a second one would have started by now.
    Wait(2);
    EXPECT_EQ(Started("sfx.tinbotbark"), 1);
    EXPECT_EQ(Part(0).state, ZeppelinPuzzleItem::free);
}

TEST_F(ZeppelinPuzzleTest, SkipCompletesWithThePartsWhereTheyLie)
{
    Playing();
    // One part of ten is in place, so the completion below can come only from the skip.
    DropPartOn(0, solvedCells[0]);
    SkipNow();
    Wait(0.1f);
    EXPECT_TRUE(Done(u"Puzzle"));
    EXPECT_EQ(Started("sfx.engine"), 1);
    EXPECT_EQ(Part(0).state, ZeppelinPuzzleItem::placed);
    EXPECT_TRUE(AtHome(1));
    EXPECT_FALSE(Zeppelin().WasSolvedByPlay());
}

TEST_F(ZeppelinPuzzleTest, TheEyeBeamsStartAtTheEyesAndTurnWithTheHead)
{
    Playing();
    ZeppelinPuzzle& puzzle = Zeppelin();
    // The figures below hold only for an upright head, and Playing has used just 0.1 s of that
    // first second.
    ASSERT_FLOAT_EQ(puzzle.headAngle, 0) << "the head keeps still for its first second";
    // Upright: the eyes 40 px either side of the head's anchor (1039, 311) and 60 px up,
    // 32 px wide, the beams pointing straight up.
    for (const auto& [beam, eyeX] : {std::pair{&puzzle.leftBeam, 999.0f}, std::pair{&puzzle.rightBeam, 1079.0f}}) {
        // The near edge starts half the eye's width to its left, 999 - 16 = 983 for the left beam,
        // and its direction carries the full 32 px, not a unit length.
        EXPECT_NEAR(beam->edge1Start.x, eyeX - 16, 1e-3f);
        EXPECT_NEAR(beam->edge1Start.y, 251, 1e-3f);
        EXPECT_NEAR(beam->edge1Direction.x, 32, 1e-3f);
        EXPECT_NEAR(beam->edge1Direction.y, 0, 1e-3f);
        // The far edge lies more than 260 px higher, above the top of the screen, and is centred
        // on the eye as well.
        EXPECT_LT(beam->edge2Start.y, 251 - 260);
        EXPECT_NEAR(beam->edge2Start.x + beam->edge2Direction.x / 2, eyeX, 1e-3f);
        EXPECT_FLOAT_EQ(beam->GetAlpha(), puzzle.dog.GetAlpha(0));
    }
    Wait(2);
    const float angle = puzzle.headAngle;
    EXPECT_NE(angle, 0) << "a new target after the first second";
    EXPECT_GE(puzzle.headTarget, DegToRad(-40));
    EXPECT_LE(puzzle.headTarget, DegToRad(70));
    EXPECT_FLOAT_EQ(puzzle.head.rotation, angle);
    // Halfway along the near edge is the eye itself.
    const Vector3 nearMiddle = puzzle.leftBeam.edge1Start + puzzle.leftBeam.edge1Direction * 0.5f;
    // The eye's offset (-40, -60) from the anchor, turned by the angle. At 0 this gives (999,
    // 251), as above; a positive angle swings the top of the head to the left.
    EXPECT_NEAR(nearMiddle.x, 1039 - 40 * std::cos(angle) - 60 * std::sin(angle), 1e-2f);
    EXPECT_NEAR(nearMiddle.y, 311 - 60 * std::cos(angle) + 40 * std::sin(angle), 1e-2f);
}

// The robot shows and barks, the parts fly home; each part dropped on its cells of the
// frame; the zeppelin's engine starts and the puzzle closes.
TEST_F(ZeppelinPuzzleTest, DrawsItsCourse)
{
    DrawCourse drawn(shader, "Game/puzzles/records/zeppelinpuzzle.draws", "ZeppelinPuzzle", 1);
    // Attached before entry, so the course includes the arrival of the robot and the parts.
    course = &drawn;
    // Frames twice as long take the puzzle through the same time in half as many steps.
    frameLength = 2 * frameSeconds;
    EnterPuzzle();
    Wait(0.5f);
    drawn.Note("the robot placed");
    Complete(u"Robot");
    Wait(0.5f);
    drawn.Note("the parts placed");
    Complete(u"Parts");
    Wait(2.5f);
    ASSERT_EQ(Zeppelin().state, 1);
    for (int n = 0; n < ZeppelinPuzzle::partCount; ++n) {
        // Noted before the drop, so the note stands ahead of the step it describes.
        drawn.Note("part " + std::to_string(n) + " dropped on " + std::to_string(CornerX(solvedCells[n].gx)) + "," +
                   std::to_string(CornerY(solvedCells[n].gy)));
        DropPartOn(n, solvedCells[n]);
    }
    ASSERT_TRUE(SolvedWithin(Zeppelin(), 180));
    Wait(0.5f);
    drawn.Check();
}

// The drops that do not stay: part 0 held over the frame's blocked corner under its red
// glow and let go there, flying home; then parts 8 and 7 placed and part 6 dropped over
// both, which fly home while it stays.
TEST_F(ZeppelinPuzzleTest, DrawsPartsSentHome)
{
    DrawCourse drawn(shader, "Game/puzzles/records/zeppelinpuzzlehome.draws", "ZeppelinPuzzle", 0.25f);
    Playing();
    // Attached after Playing, so the frames of the entry are run without it.
    course = &drawn;
    const ZeppelinPuzzleItem& part = Part(0);
    const int cx = static_cast<int>(part.home.x) + 42;
    const int cy = static_cast<int>(part.home.y) + 56;
    drawn.Note("part 0 picked up at " + std::to_string(cx) + "," + std::to_string(cy) +
               " and carried over the blocked corner at 370,228");
    Press(cx, cy);
    for (int i = 1; i <= partDragFrames; ++i)
        MoveTo(cx + (CornerX(0) - static_cast<int>(part.home.x)) * i / partDragFrames,
               cy + (CornerY(0) - static_cast<int>(part.home.y)) * i / partDragFrames);
    // The part is held still over the blocked corner for a while before it is let go.
    Wait(0.3f);
    drawn.Note("let go there: it flies home");
    Release(CornerX(0) + 42, CornerY(0) + 56);
    ASSERT_EQ(part.state, ZeppelinPuzzleItem::flyingHome);
    // Enough for the way back of about 148 px; the next drops start once the part is home.
    Wait(1.2f);
    ASSERT_TRUE(AtHome(0));
    for (const int n : {8, 7}) {
        drawn.Note("part " + std::to_string(n) + " dropped on " + std::to_string(CornerX(solvedCells[n].gx)) + "," +
                   std::to_string(CornerY(solvedCells[n].gy)));
        DropPartOn(n, solvedCells[n]);
    }
    drawn.Note("part 6 dropped over both on " + std::to_string(CornerX(0)) + "," + std::to_string(CornerY(6)) +
               ": they fly home");
    DropPartOn(6, Cell{0, 6});
    ASSERT_EQ(Part(8).state, ZeppelinPuzzleItem::flyingHome);
    Wait(1.5f);
    ASSERT_TRUE(AtHome(7));
    ASSERT_TRUE(AtHome(8));
    drawn.Check();
}
