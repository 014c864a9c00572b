/*
 * Plays the toy block puzzle with the pointer on a 1280 x 768 screen, from the closed cover to the
 * solved or skipped end. Most tests go through Playing, which opens the cover and waits for state
 * 1, and then turn blocks with ClickBlock. The boxes in frontBoxes serve three ends: they aim the
 * clicks, they bound the hit tests, and they are compared with the projected corners of the drawn
 * faces. A turn takes 0.3 s, so tests wait that long between clicks unless they want to catch a
 * block in mid turn.
 */
#include "Game/puzzles/toymakerpuzzle.h"

#include "puzzleharness.h"
#include "support/drawnpictures.h"
#include "support/screensizes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

namespace {

// The tests complete OpenCover by its name instead of clicking its zone. The done flag of Puzzle
// is what they read to see that the puzzle has ended, by play or by skip.
constexpr const char* toyInteractions =
    "<interaction name=\"OpenCover\" type=\"click\" level=\"0\"><zone x=\"436\" y=\"274\" width=\"200\" height=\"100\"/>"
    "</interaction>"
    "<interaction name=\"Puzzle\" type=\"custom\" level=\"1\"/>";

// Where each block's front face lies on the screen at step 0, seen through the toy
// maker's camera: the camera looks down at the row from its right, so the faces' bottom
// edges slant.
struct Box {
    float left, right, top, bottom;
};
constexpr Box frontBoxes[ToyMakerPuzzle::blockCount] = {
    {456, 570, 300, 413}, {576, 695, 300, 416}, {703, 826, 301, 419}, {835, 963, 301, 422}, {974, 1106, 301, 426},
};
// Slack in pixels. Hit tests probe this far to either side of an edge, and a drawn edge may lie
// this far from its box: for block 0's left edge at 456, x 458 must hit and x 454 must miss.
constexpr float near = 2;

class ToyMakerPuzzleTest : public PuzzleHarness {
protected:
    void SetUp() override
    {
        // The camera's projection spans the display.
        ScreenSizes::Set(1280, 768, 1280, 768);
        AddTexture("puzzle.background", 1280, 768);
        AddTexture("puzzle.key", 128, 64);
        AddTexture("puzzle.plate", 768, 512);
        AddTexture("puzzle.cover", 1024, 256);
        AddTexture("puzzle.blocks", 768, 640);
        AddSound("sfx.rotate", 0.1);
        AddSound("sfx.open", 0.1);
        AddSound("sfx.puzzle_solved", 0.1);
        LoadPuzzle(u"puzzle_toymaker", "Game/Puzzle/ToyMaker", toyInteractions);
    }

    ToyMakerPuzzle& Toys() { return *Puzzle<ToyMakerPuzzle>(); }
    ToyBlock& Block(int i) { return Toys().blocks[i]; }

    // The wait outlasts the 0.2 s the cover takes to open, so the caller starts with the blocks in
    // play.
    void Playing()
    {
        EnterPuzzle();
        Complete(u"OpenCover");
        Wait(0.5f);
        ASSERT_EQ(Toys().state, 1);
    }
    // Aims at the middle of the box, cut to whole pixels: block 0 is clicked at (513, 356). A cube
    // at rest after a quarter turn fills the same place, so the point serves at every step.
    void ClickBlock(int i)
    {
        const Box& box = frontBoxes[i];
        Click(static_cast<int>((box.left + box.right) / 2), static_cast<int>((box.top + box.bottom) / 2));
    }
};

TEST_F(ToyMakerPuzzleTest, CompareFacesPutsEveryOtherFaceOfACubeBehindTheFirst)
{
    Playing();
    const ToyBlock& block = Block(2);
    // Each pair is asked both ways round and the first argument wins both times, since no face of
    // a cube hides another of its outer faces.
    for (int a = 0; a < ToyBlock::faceCount; ++a)
        for (int b = 0; b < ToyBlock::faceCount; ++b)
            EXPECT_EQ(block.CompareFaces(a, b), a) << a << " against " << b;
    std::vector<int> drawn;
    // The list is linked by index: head gives the first node and a negative next ends the walk.
    for (std::int32_t i = block.drawList.head; i >= 0; i = block.drawList.node(i).next)
        drawn.push_back(block.drawList[i]);
    EXPECT_EQ(drawn, (std::vector<int>{0, 3, 4})) << "the front and the two sides the camera sees, in face order";
}

TEST_F(ToyMakerPuzzleTest, TheFrontFacesAreHitInsideTheirScreenBoxes)
{
    Playing();
    // Each edge is probed at the middle of the other axis, away from the corners, where the slant
    // of the bottom edge would matter more.
    for (int i = 0; i < ToyMakerPuzzle::blockCount; ++i) {
        const Box& box = frontBoxes[i];
        const float midX = (box.left + box.right) / 2;
        const float midY = (box.top + box.bottom) / 2;
        EXPECT_TRUE(Block(i).HitTest(box.left + near, midY)) << "block " << i;
        EXPECT_FALSE(Block(i).HitTest(box.left - near, midY)) << "block " << i;
        EXPECT_TRUE(Block(i).HitTest(box.right - near, midY)) << "block " << i;
        EXPECT_FALSE(Block(i).HitTest(box.right + near, midY)) << "block " << i;
        EXPECT_TRUE(Block(i).HitTest(midX, box.top + near)) << "block " << i;
        EXPECT_FALSE(Block(i).HitTest(midX, box.top - near)) << "block " << i;
        EXPECT_TRUE(Block(i).HitTest(midX, box.bottom - near)) << "block " << i;
        EXPECT_FALSE(Block(i).HitTest(midX, box.bottom + near)) << "block " << i;
    }
}

TEST_F(ToyMakerPuzzleTest, TheDrawnFrontFacesLieWhereTheyAreHit)
{
    Playing();
    // The faces are the draws through the camera's view, unlike the background's.
    ASSERT_FALSE(draws.empty());
    const RecordingShaderManager::Draw* faceDraw = nullptr;
    // The last draw whose view differs from the first draw's is kept. One is enough, because it is
    // needed only for its matrices, through which the corners of every block are projected below.
    for (const RecordingShaderManager::Draw& draw : draws)
        if (std::memcmp(&draw.view, &draws[0].view, sizeof(Matrix4)) != 0)
            faceDraw = &draw;
    ASSERT_NE(faceDraw, nullptr) << "no face drawn";
    for (int i = 0; i < ToyMakerPuzzle::blockCount; ++i) {
        const Sprite& front = Block(i).faces[0];
        // The bounds start far outside the screen and inside out, so the first corner replaces all
        // four.
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
        for (int k = 0; k < 4; ++k) {
            const Vector2 p = ProjectedPoint(*faceDraw, front.vertices[0][k], 1280, 768);
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        const Box& box = frontBoxes[i];
        EXPECT_NEAR(left, box.left, near) << "block " << i;
        EXPECT_NEAR(right, box.right, near) << "block " << i;
        EXPECT_NEAR(top, box.top, near) << "block " << i;
        EXPECT_NEAR(bottom, box.bottom, near) << "block " << i;
    }
}

// Opened, the cover's top edge comes down to its bottom edge at 274 + 192 within 0.2 s,
// showing ever less of its picture.
TEST_F(ToyMakerPuzzleTest, TheCoverRollsDownIntoItsBottomEdge)
{
    EnterPuzzle();
    Wait(0.2f);
    Complete(u"OpenCover");
    // Held by reference, so each call of edges reads the corners as they stand at that moment.
    const Sprite& cover = Toys().cover;
    const auto edges = [&]() {
        return std::pair{std::min(cover.vertices[0][0].y, cover.vertices[0][1].y),
                         std::max(cover.vertices[0][2].y, cover.vertices[0][3].y)};
    };
    EXPECT_FLOAT_EQ(edges().first, 274) << "closed";
    Wait(0.1f);
    // At 1/60 s a frame, the 0.2 s roll takes 12 frames and moves the edge 192 / 12 = 16 pixels in
    // each, so half way means 370 give or take 16.
    EXPECT_NEAR(edges().first, 274 + 96, 192.0f / 12) << "half way, within a frame";
    EXPECT_FLOAT_EQ(edges().second, 466) << "the bottom edge stays";
    // With the 0.1 s before, this makes 0.25 s, past the end of the roll; the edge must stop at
    // 466 and not run on.
    Wait(0.15f);
    EXPECT_FLOAT_EQ(edges().first, 466) << "rolled up into its bottom edge";
}

TEST_F(ToyMakerPuzzleTest, SevenClicksSolveItWhileTheLastBlockStillTurns)
{
    EnterPuzzle();
    Wait(0.5f);
    EXPECT_EQ(Toys().state, 0) << "the cover waits for its interaction";
    EXPECT_FLOAT_EQ(Toys().coverFraction, 0) << "closed until play begins";
    EXPECT_FALSE(host.panel.IsSkipMeterActive());
    Complete(u"OpenCover");
    Wait(0.5f);
    EXPECT_FLOAT_EQ(Toys().coverFraction, 1);
    EXPECT_FLOAT_EQ(Toys().key.GetAlpha(0), 1);
    // These clicks bring the blocks to steps 3, 1, 0, 1 and 2. Block 2 is left out because it
    // shows its wanted face from the start.
    const int clicks[] = {0, 0, 0, 1, 3, 4, 4};
    for (const int i : clicks) {
        ClickBlock(i);
        // Lets the turn finish; a second click on the same block would otherwise not turn it.
        Wait(0.3f);
    }
    EXPECT_EQ(Toys().state, 3);
    EXPECT_TRUE(Toys().WasSolvedByPlay());
    EXPECT_TRUE(Interaction(u"puzzle_toymaker", u"Puzzle").done);
    EXPECT_EQ(Started("sfx.open"), 1);
    Wait(1);
    EXPECT_EQ(Toys().state, 10);
}

TEST_F(ToyMakerPuzzleTest, TheLastClickSolvesItMidTurn)
{
    Playing();
    // One click short of the solution: block 4 stands at step 1 and needs step 2.
    const int clicks[] = {0, 0, 0, 1, 3, 4};
    for (const int i : clicks) {
        ClickBlock(i);
        Wait(0.3f);
    }
    ASSERT_EQ(Toys().state, 1);
    const Box& box = frontBoxes[4];
    Press(static_cast<int>((box.left + box.right) / 2), 362);
    // One frame is far less than a turn. Rotate changes the step at once, before the block has
    // moved, so the puzzle can already count as solved here.
    Wait(frameSeconds);
    EXPECT_EQ(Block(4).state, 1) << "still turning";
    EXPECT_GE(Toys().state, 2);
}

TEST_F(ToyMakerPuzzleTest, AClickOnATurningBlockSoundsButDoesNotTurnIt)
{
    Playing();
    ClickBlock(1);
    Wait(0.15f); // the next face has come most of the way to the pointer
    ASSERT_EQ(Block(1).state, 1);
    const int rotations = Started("sfx.rotate");
    ClickBlock(1);
    // Rotate does nothing while the block turns, so the step stays at 1, yet the click still lands
    // on the block and plays its sound.
    EXPECT_EQ(Block(1).step, 1);
    EXPECT_EQ(Started("sfx.rotate"), rotations + 1);
}

TEST_F(ToyMakerPuzzleTest, SkipLeavesTheBlocksAndReportsWhetherTheyHappenToBeRight)
{
    Playing();
    // This puts block 1 at the step it needs, but blocks 0, 3 and 4 are still wrong, so the skip
    // must not report a solution.
    ClickBlock(1);
    Wait(0.3f);
    SkipNow();
    EXPECT_EQ(Block(1).step, 1) << "the blocks stay as they are";
    EXPECT_FALSE(Toys().WasSolvedByPlay());
    EXPECT_TRUE(Interaction(u"puzzle_toymaker", u"Puzzle").done);
    Wait(1.1f);
    EXPECT_EQ(Toys().state, 10);
}

TEST_F(ToyMakerPuzzleTest, ReentryWithTheCoverOpenedStartsOpenAtStepZero)
{
    // Completed before the puzzle is entered, so the cover must be open at once, without its 0.2 s
    // roll.
    Complete(u"OpenCover");
    EnterPuzzle();
    EXPECT_FLOAT_EQ(Toys().coverFraction, 1);
    for (int i = 0; i < ToyMakerPuzzle::blockCount; ++i)
        EXPECT_EQ(Block(i).step, 0);
    Wait(frameSeconds);
    EXPECT_EQ(Toys().state, 1);
}

// The cover rolls away and the key fades in; seven clicks turn the blocks a quarter turn
// each until every block shows its wanted face; the puzzle closes.
TEST_F(ToyMakerPuzzleTest, DrawsItsCourse)
{
    DrawCourse drawn(shader, "Game/puzzles/records/toymakerpuzzle.draws", "ToyMakerPuzzle ToyBlock", 0.5f);
    // Set before the puzzle is entered, so the closed cover is part of the record too.
    course = &drawn;
    EnterPuzzle();
    Wait(0.3f);
    drawn.Note("the cover opened");
    Complete(u"OpenCover");
    Wait(0.5f);
    for (const int i : {0, 0, 0, 1, 3, 4, 4}) {
        const Box& box = frontBoxes[i];
        const int x = static_cast<int>((box.left + box.right) / 2);
        const int y = static_cast<int>((box.top + box.bottom) / 2);
        // The note goes in before the click, so it stands ahead of the draws that the click
        // causes.
        drawn.Note("click block " + std::to_string(i) + " at " + std::to_string(x) + "," + std::to_string(y));
        ClickBlock(i);
        Wait(0.3f);
    }
    ASSERT_TRUE(SolvedWithin(Toys(), 120));
    Wait(0.3f);
    drawn.Check();
}

// Block 1 clicked, and clicked again while it still turns (no second turn); then the skip
// closes the puzzle with the blocks as they are.
TEST_F(ToyMakerPuzzleTest, DrawsAClickOnATurningBlockAndASkip)
{
    DrawCourse drawn(shader, "Game/puzzles/records/toymakerpuzzleskip.draws", "ToyMakerPuzzle ToyBlock", 0.1f);
    Playing();
    // Set only after Playing, which keeps the opening of the cover out of this record.
    course = &drawn;
    const Box& box = frontBoxes[1];
    const std::string at = std::to_string(static_cast<int>((box.left + box.right) / 2)) + "," +
                           std::to_string(static_cast<int>((box.top + box.bottom) / 2));
    drawn.Note("click block 1 at " + at);
    ClickBlock(1);
    Wait(0.15f);
    drawn.Note("click block 1 again while it turns: no second turn");
    ClickBlock(1);
    // Long enough for a second turn to show, had the click started one: the step would then be 2.
    Wait(0.5f);
    EXPECT_EQ(Block(1).step, 1);
    drawn.Note("skip: the blocks stay as they are");
    SkipNow();
    ASSERT_TRUE(SolvedWithin(Toys(), 120));
    drawn.Check();
}

} // namespace
