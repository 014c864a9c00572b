/*
 * Plays the rabbit hole puzzle with simulated mouse input and checks its pieces, lid, sounds and
 * interaction flags. Loosened() enters the puzzle and clicks the lid free, which must happen
 * before any piece can be played; Swap() and TurnUpright() then sort and turn the pieces. The
 * tests follow Lid().state: 0 before the lid is loosened, 1 in play, 2 solved, 3 while the lid
 * opens, 4 open and 5 once the book is clicked. The last two tests note their steps to a
 * DrawCourse and end with its Check().
 */
#include "Game/puzzles/rabbitholepuzzle.h"

#include "Strevan/Common/mathutil.h"
#include "puzzleharness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* rabbitHoleInteractions =
    "<interaction name=\"LoosenLid\" type=\"click\"><zone x=\"1100\" y=\"40\" width=\"100\" height=\"100\"/>"
    "</interaction>"
    "<interaction name=\"Puzzle\" type=\"custom\"/>";
// Screen centres by socket number, clockwise from the upper left. Clicks are aimed with them, so
// they must agree with the puzzle's own layout.
constexpr std::pair<int, int> holeSocketCentres[RabbitHolePuzzle::pieceCount] = {
    {549, 120}, {743, 120}, {880, 255}, {880, 446}, {744, 583}, {553, 584}, {417, 449}, {417, 257}};
// One rotation step in radians; a piece's rotation counts these steps from 0, upright, to 5.
constexpr float sixth = DegToRad(60);

class RabbitHolePuzzleTest : public PuzzleHarness {
protected:
    void SetUp() override
    {
        AddTexture("puzzle.background", 1280, 768);
        AddTexture("puzzle.lid", 1024, 1024);
        AddTexture("ui_inventory", 1024, 1024);
        for (const char* name : {"sfx.select", "sfx.rotate", "sfx.swap", "sfx.open", "sfx.puzzle_solved"})
            AddSound(name, 0.1);
        LoadPuzzle(u"RabbitHole", "Game/Puzzle/RabbitHole", rabbitHoleInteractions);
    }

    RabbitHolePuzzle& Lid() { return *Puzzle<RabbitHolePuzzle>(); }
    RabbitHolePuzzleItem& Piece(int i) { return Lid().pieces[i]; }
    int PieceIn(int socket)
    {
        for (int i = 0; i < RabbitHolePuzzle::pieceCount; ++i)
            if (Piece(i).socket == socket)
                return i;
        return -1;
    }

    // Entered and the lid loosened: the pieces can be played.
    void Loosened()
    {
        EnterPuzzle();
        Click(1150, 90);
        ASSERT_EQ(Lid().state, 1);
        Wait(frameSeconds);
    }
    void ClickSocket(int socket) { Click(holeSocketCentres[socket].first, holeSocketCentres[socket].second); }
    // Exchanges the pieces in two sockets: the first click selects, the second starts the move.
    // Nothing may be selected beforehand, or the first click would act on that selection. Pieces
    // are still moving after 0.5 s and settled by 1.5 s, hence the wait.
    void Swap(int a, int b)
    {
        ClickSocket(a);
        ClickSocket(b);
        Wait(1.5f);
    }
    // Hovers the piece so its arrow shows, then points 100 px from its centre, away from
    // the board's centre, where the arrow lies.
    std::pair<int, int> PointAtArrow(int i)
    {
        const float x = Piece(i).x;
        const float y = Piece(i).y;
        MoveTo(static_cast<int>(x), static_cast<int>(y));
        // Scales the offset from the board's centre to a length of 100: a piece 300 right of and
        // 400 below it has length 500, so the point lies 60 right of and 80 below the piece.
        const float dx = x - RabbitHolePuzzle::boardCentre.x;
        const float dy = y - RabbitHolePuzzle::boardCentre.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        const std::pair point{static_cast<int>(std::lround(x + 100 * dx / length)),
                              static_cast<int>(std::lround(y + 100 * dy / length))};
        MoveTo(point.first, point.second);
        return point;
    }
    // Each left click adds a step and 5 wraps to 0, so a piece at rotation 2 needs 4 clicks and an
    // upright one (6 - 0) % 6 = 0. The rotation changes with the click itself while the drawn
    // angle follows, so the clicks need no wait between them.
    void TurnUpright(int i)
    {
        const int clicks = (6 - Piece(i).rotation) % 6;
        const auto [x, y] = PointAtArrow(i);
        for (int c = 0; c < clicks; ++c)
            Click(x, y);
    }
    float ScreenScaleX() { return shader.GetTransform(2).m11; }
};

TEST_F(RabbitHolePuzzleTest, PiecesWaitForTheLidToBeLoosened)
{
    EnterPuzzle();
    // Indexed by piece: piece 0 starts in socket 3, piece 3 in socket 0. The swaps in later tests
    // rely on this layout, whereas rotations are only checked to lie in 1 to 5.
    const int startSockets[] = {3, 4, 6, 0, 7, 1, 2, 5};
    for (int i = 0; i < RabbitHolePuzzle::pieceCount; ++i) {
        EXPECT_EQ(Piece(i).socket, startSockets[i]);
        EXPECT_GE(Piece(i).rotation, 1) << "never upright";
        EXPECT_LE(Piece(i).rotation, 5);
    }
    Wait(1);
    EXPECT_EQ(Lid().state, 0);
    EXPECT_FALSE(host.panel.IsSkipMeterActive());
    Click(1150, 90);
    EXPECT_EQ(Lid().state, 1);
    EXPECT_TRUE(host.panel.IsSkipMeterActive());
    EXPECT_EQ(Piece(0).state, RabbitHolePuzzleItem::resting);
}

TEST_F(RabbitHolePuzzleTest, FiveSwapsAndTheArrowsOpenTheLidOnTheBook)
{
    Loosened();
    // Sockets 0 to 7 start with pieces 3 5 6 0 1 7 2 4. The first two swaps settle pieces 0, 3, 2
    // and 6; the others all go through socket 1 and bring home piece 5, then 7, and last 1 and 4
    // together.
    for (const auto& [a, b] : {std::pair{0, 3}, {2, 6}, {1, 5}, {1, 7}, {1, 4}})
        Swap(a, b);
    for (int i = 0; i < RabbitHolePuzzle::pieceCount; ++i)
        ASSERT_EQ(Piece(i).socket, i) << "piece " << i;
    for (int i = 0; i < RabbitHolePuzzle::pieceCount; ++i)
        TurnUpright(i);
    MoveTo(1200, 500);
    // Stops in the very frame the state leaves 1, because the pause checked below is timed from
    // there; the bound of 120 frames keeps a puzzle that stays unsolved from hanging the test.
    for (int i = 0; i < 120 && Lid().state == 1; ++i)
        Wait(frameSeconds);
    ASSERT_EQ(Lid().state, 2);
    EXPECT_TRUE(Lid().WasSolvedByPlay());
    Wait(frameSeconds);
    EXPECT_TRUE(Interaction(u"RabbitHole", u"Puzzle").done);
    EXPECT_EQ(Started("sfx.open"), 1);
    EXPECT_FALSE(host.panel.IsSkipMeterActive());
    // Together with the single frame above this stays just short of a second after the solve, so
    // the lid must not have moved yet.
    Wait(0.95f);
    EXPECT_FLOAT_EQ(Lid().lidAngle, 0) << "a second's pause";

    bool shook = false;
    for (int i = 0; i < 200 && Lid().state == 3; ++i) {
        Wait(frameSeconds);
        shook = shook || ScreenScaleX() != 1;
    }
    EXPECT_TRUE(shook);
    EXPECT_EQ(Lid().state, 4);
    EXPECT_FLOAT_EQ(Lid().lidAngle, RabbitHolePuzzle::openAngle);
    EXPECT_NEAR(Lid().lid.rotation, DegToRad(150), 1e-6f);
    EXPECT_FLOAT_EQ(ScreenScaleX(), 1) << "the last shake is none";
    Wait(frameSeconds);
    EXPECT_TRUE(Lid().bookHighlight.IsActive());

    Click(600, 300);
    EXPECT_EQ(Lid().state, 5);
    EXPECT_TRUE(Lid().book.IsActive());
    EXPECT_FALSE(host.panel.IsVisible());
    EXPECT_TRUE(Lid().IsBusy());
    Wait(1);
    // Opening the book is not the solve: the interaction is done, yet IsSolved() stays false and
    // the profile counts no finished puzzle.
    EXPECT_FALSE(Lid().IsSolved());
    EXPECT_EQ(host.state, PuzzleScene::statePlaying) << "the storybook takes the player on";
    EXPECT_EQ(GetCurrentProfile()->current->gamePuzzlesFinished, 0);
}

TEST_F(RabbitHolePuzzleTest, TheArrowTurnsBothWaysTheShortWayAndClearsTheSelection)
{
    Loosened();
    struct Case {
        int start;
        int button;
        int rotation;
    };
    // Left adds a step and right takes one away; the second and fourth cases cross the wrap, 5 to
    // 0 and 0 to 5.
    const Case cases[] = {{1, MouseDevice::buttonLeft, 2},
                          {5, MouseDevice::buttonLeft, 0},
                          {1, MouseDevice::buttonRight, 0},
                          {0, MouseDevice::buttonRight, 5}};
    const int i = PieceIn(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.start << " button " << c.button);
        ClickSocket(0);
        ASSERT_GE(Lid().selected, 0);
        Piece(i).rotation = c.start;
        Piece(i).angle = static_cast<float>(c.start) * sixth;
        const auto [x, y] = PointAtArrow(i);
        EXPECT_TRUE(Lid().IsBusy()) << "while the arrow is under the pointer";
        Press(x, y, c.button);
        Release(x, y, c.button);
        EXPECT_EQ(Piece(i).rotation, c.rotation);
        EXPECT_EQ(Lid().selected, -1);
        // The displayed angle stays within a sixth of a turn on its way.
        const float from = static_cast<float>(c.start) * sixth;
        for (int f = 0; f < 60; ++f) {
            // Brings the difference within half a turn either way, so it does not matter whether
            // the angle runs past a full turn: from 300 degrees, both 0 and 360 come out as 60.
            // The long way round would break the limit on its way.
            const float travelled = std::remainder(Piece(i).angle - from, twoPi);
            ASSERT_LE(std::fabs(travelled), sixth + 1e-4f) << "frame " << f;
            Wait(frameSeconds);
        }
        EXPECT_NEAR(std::remainder(Piece(i).angle - static_cast<float>(c.rotation) * sixth, twoPi), 0, 1e-5f);
    }
}

TEST_F(RabbitHolePuzzleTest, SelectionSwapsAndMovingPiecesTakeNoClick)
{
    Loosened();
    const int first = PieceIn(0);
    const int second = PieceIn(1);
    ClickSocket(0);
    EXPECT_EQ(Lid().selected, first);
    ClickSocket(0);
    EXPECT_EQ(Lid().selected, -1) << "clicked again";
    ClickSocket(0);
    ClickSocket(1);
    EXPECT_EQ(Lid().selected, -1);
    EXPECT_EQ(Piece(first).state, RabbitHolePuzzleItem::moving);
    EXPECT_EQ(Piece(first).target, 1);
    EXPECT_EQ(Started("sfx.swap"), 1);
    Wait(0.5f);
    Click(static_cast<int>(Piece(first).x), static_cast<int>(Piece(first).y));
    EXPECT_EQ(Lid().selected, -1) << "a moving piece";
    Wait(1);
    EXPECT_EQ(Piece(first).socket, 1);
    EXPECT_EQ(Piece(second).socket, 0);
    EXPECT_EQ(Lid().sockets[1].piece, first);
    EXPECT_FLOAT_EQ(Piece(first).x, 743);
    EXPECT_FLOAT_EQ(Piece(first).y, 120);
}

TEST_F(RabbitHolePuzzleTest, SkipOpensTheLidAtOnceLeavingThePieces)
{
    Loosened();
    SkipNow();
    Wait(frameSeconds);
    EXPECT_TRUE(Interaction(u"RabbitHole", u"Puzzle").done);
    // Far less than the one-second pause of a played solve, so any movement here shows that the
    // pause was left out.
    Wait(0.1f);
    EXPECT_GT(Lid().lidAngle, 0) << "no pause";
    EXPECT_EQ(Piece(0).socket, 3);
    EXPECT_FALSE(Lid().WasSolvedByPlay());
    Wait(2.5f);
    EXPECT_EQ(Lid().state, 4);
}

TEST_F(RabbitHolePuzzleTest, ReentryAfterTheSolveRestoresTheOpenLid)
{
    Complete(u"LoosenLid");
    Complete(u"Puzzle");
    SetSceneBytes({4, 5, 6});
    EnterPuzzle();
    EXPECT_EQ(Lid().savedBlock[0], 4);
    EXPECT_EQ(Lid().savedBlock[1], 5);
    Wait(0.1f);
    EXPECT_EQ(Lid().state, 4);
    EXPECT_FLOAT_EQ(Lid().lidAngle, RabbitHolePuzzle::openAngle);
    EXPECT_FALSE(host.panel.IsSkipMeterActive());
    for (int i = 0; i < RabbitHolePuzzle::pieceCount; ++i) {
        EXPECT_EQ(Piece(i).socket, i);
        EXPECT_EQ(Piece(i).rotation, 0);
    }
    EXPECT_TRUE(Lid().bookHighlight.IsActive());
    // The scene's bytes are read into savedBlock on entry and must themselves stay unaltered.
    EXPECT_EQ(SceneBytes(), (std::vector<std::uint8_t>{4, 5, 6}));
}

// The lid loosened, five swaps and the arrows set the pieces; the lid shakes open on the
// book and a click opens the storybook.
TEST_F(RabbitHolePuzzleTest, DrawsItsCourse)
{
    DrawCourse drawn(shader, "Game/puzzles/records/rabbitholepuzzle.draws", "RabbitHolePuzzle", 0.5f);
    course = &drawn;
    frameLength = 2 * frameSeconds;
    EnterPuzzle();
    Wait(0.5f);
    drawn.Note("click 1150,90: the lid loosened");
    Click(1150, 90);
    Wait(0.5f);
    for (const auto& [a, b] : {std::pair{0, 3}, {2, 6}, {1, 5}, {1, 7}, {1, 4}}) {
        drawn.Note("swap sockets " + std::to_string(a) + " and " + std::to_string(b));
        Swap(a, b);
    }
    for (int i = 0; i < RabbitHolePuzzle::pieceCount; ++i) {
        drawn.Note("piece " + std::to_string(i) + " turned upright by its arrow");
        TurnUpright(i);
    }
    MoveTo(1200, 500);
    for (int i = 0; i < 400 && Lid().state != 4; ++i)
        Wait(frameLength);
    ASSERT_EQ(Lid().state, 4);
    Wait(0.5f);
    drawn.Note("click 600,300 on the book");
    Click(600, 300);
    Wait(1);
    drawn.Check();
}

// Clicks that solve nothing: a piece selected and clicked again, selected once more and
// then a piece turned back by its arrow with the right button (the selection cleared, the
// turn the short way); then the skip opens the lid at once over the unsorted pieces.
TEST_F(RabbitHolePuzzleTest, DrawsADeselectATurnBackAndASkip)
{
    DrawCourse drawn(shader, "Game/puzzles/records/rabbitholepuzzleskip.draws", "RabbitHolePuzzle", 0.25f);
    frameLength = 2 * frameSeconds;
    Loosened();
    course = &drawn;
    const auto socket = [](int i) {
        return std::to_string(holeSocketCentres[i].first) + "," + std::to_string(holeSocketCentres[i].second);
    };
    // Three clicks on one piece leave it selected, so that the arrow click below has a selection
    // to clear.
    for (const char* what : {"selected", "clicked again: deselected", "selected"}) {
        drawn.Note("the piece in socket 0 at " + socket(0) + " " + what);
        ClickSocket(0);
        Wait(0.5f);
    }
    const int i = PieceIn(2);
    const int from = Piece(i).rotation;
    const auto [x, y] = PointAtArrow(i);
    drawn.Note("the arrow of the piece in socket 2 at " + std::to_string(x) + "," + std::to_string(y) +
               " right-clicked: a sixth back, the selection cleared");
    RightClick(x, y);
    // Adding 5 is one step back without going negative: 3 gives 8 % 6 = 2, and 0 gives 5.
    ASSERT_EQ(Piece(i).rotation, (from + 5) % 6);
    ASSERT_EQ(Lid().selected, -1);
    MoveTo(1200, 500);
    Wait(1);
    drawn.Note("skip: the lid opens at once");
    SkipNow();
    Wait(2.5f);
    ASSERT_EQ(Lid().state, 4);
    drawn.Check();
}

} // namespace
