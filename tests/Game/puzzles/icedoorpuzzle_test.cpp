/*
 * Plays the ice door puzzle from the melting of its three sheets to the click that leads to the
 * cave, and checks stones, sounds, saved byte, shake and drawn frames. The door stands in state 0
 * under the ice, in state 1 while stones can be moved, in state 4 while it opens, in state 5 once
 * the doorway takes a click and in state 6 after that click. Melted brings a test to state 1, and
 * MoveStone with the solution table then fills the ring. The puzzle is entered in SetUp, so a test
 * begins in front of the ice.
 */
#include "Game/puzzles/icedoorpuzzle.h"

#include "Game/core/gamerecords.h"
#include "Game/effects/support/particletravel.h"
#include "puzzleharness.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Complete takes the three MeltIce names in turn; Puzzle is the one the door is expected to mark
// done when it opens.
constexpr const char* iceInteractions = "<interaction name=\"MeltIce0\" type=\"custom\"/>"
                                        "<interaction name=\"MeltIce1\" type=\"custom\"/>"
                                        "<interaction name=\"MeltIce2\" type=\"custom\"/>"
                                        "<interaction name=\"Puzzle\" type=\"custom\"/>";

// Sockets 0 to 7 form the ring of targets, and 8 to 15 are the block of four rows of two in which
// the stones start.
constexpr PixelPoint socketCentres[IceDoorPuzzle::socketCount] = {
    {644, 228}, {758, 232}, {822, 336}, {807, 471}, {722, 623}, {538, 606}, {515, 455}, {547, 325},
    {643, 323}, {715, 325}, {633, 389}, {706, 392}, {620, 463}, {694, 465}, {607, 533}, {682, 536},
};
struct Move {
    int from, to;
};
// Each stone from its start socket into its target.
constexpr Move solution[IceDoorPuzzle::stoneCount] = {{10, 0}, {9, 1}, {11, 5}, {8, 6},
                                                       {12, 4}, {13, 2}, {14, 7}, {15, 3}};

// The ice door in the room with the cave behind it, its art and sounds loaded.
class IceDoorPuzzleTest : public PuzzleHarness {
protected:
    void SetUp() override
    {
        AddTexture("puzzle.background", 1280, 768);
        AddTexture("puzzle.stones", 256, 128);
        AddTexture("puzzle.shards", 512, 256);
        for (const char* name : {"puzzle.door", "puzzle.doormask", "puzzle.symbols", "puzzle.sheet0", "puzzle.sheet1",
                                 "puzzle.sheet2", "snow", "snowflakes"})
            AddTexture(name, 64, 64);
        for (const char* name : {"sfx.shatter", "sfx.pickup", "sfx.drop", "sfx.dooropen", "sfx.puzzle_solved"})
            AddSound(name, 0.05);
        // The extra cave entry is the place the open doorway leads to; the last click of a full
        // run is checked against its name.
        LoadPuzzle(u"puzzle_icedoor", "Game/Puzzle/IceDoor", iceInteractions,
                   "<cave type=\"nav\" path=\"Game/Nav/Cave\"/>");
        EnterPuzzle();
        Wait(0.1f);
    }

    IceDoorPuzzle& Door() { return *Puzzle<IceDoorPuzzle>(); }
    void ClickSocket(int socket) { Click(socketCentres[socket].x, socketCentres[socket].y); }
    // The first click picks the stone up and, being short, leaves it in hand; the second one lets
    // it go over the target socket.
    void MoveStone(const Move& move)
    {
        ClickSocket(move.from);
        ClickSocket(move.to);
    }
    // The ice gone and the stones free.
    void Melted()
    {
        // The last sheet frees the stones and plays the shatter sound, so the list of started
        // sounds is cleared at the end and tests count from the first move.
        for (const char16_t* act : {u"MeltIce0", u"MeltIce1", u"MeltIce2"})
            Complete(act);
        Wait(0.5f);
        ASSERT_EQ(Door().state, 1);
        started.clear();
    }
    int SocketOf(int stone) { return Door().stones[stone].socket; }
    // The horizontal scale of the picture, which the shake moves off its resting value; tests
    // compare it with a reading taken before the door opens.
    float ScreenScale() { return shader.GetTransform(2).m11; }
};

TEST_F(IceDoorPuzzleTest, TheIceMeltsSheetBySheetAndTheLastBursts)
{
    EXPECT_EQ(host.puzzleIndex, 8);
    for (int n = 0; n < 2; ++n) {
        Complete(n == 0 ? u"MeltIce0" : u"MeltIce1");
        Wait(1.0f / 60);
        // A sheet fades out over 0.15 s, so one frame of 1/60 s takes a ninth of its alpha and
        // leaves about 0.889. The third sheet must stay whole and the state 0 until its own turn.
        EXPECT_NEAR(Door().sheets[n].GetAlpha(0), 1 - (1.0f / 60) / 0.15f, 1e-4f);
        EXPECT_FLOAT_EQ(Door().sheets[2].GetAlpha(0), 1);
        EXPECT_EQ(Door().state, 0);
    }
    Complete(u"MeltIce2");
    Wait(1.0f / 60);
    EXPECT_EQ(Door().state, 1);
    EXPECT_TRUE(Door().shatter.IsActive());
    EXPECT_EQ(Door().shatter.emitter.GetParticleCount(), IceShatter::shardCount);
    EXPECT_EQ(Started("sfx.shatter"), 1);
    // Longer than the 0.15 s fade, so the third sheet must be gone as well while its shards fly.
    Wait(0.2f);
    EXPECT_FLOAT_EQ(Door().sheets[2].GetAlpha(0), 0);
    EXPECT_TRUE(host.panel.IsSkipMeterActive());
}

TEST_F(IceDoorPuzzleTest, EightStonesInTheirSocketsOpenTheDoorToTheCave)
{
    Melted();
    const float neutral = ScreenScale();
    // No Wait stands between the moves: a stone counts as placed when it is dropped, and a single
    // frame after the eighth drop is enough to open the door.
    for (const Move& move : solution)
        MoveStone(move);
    Wait(1.0f / 60);
    EXPECT_EQ(Door().state, 4);
    EXPECT_TRUE(Door().WasSolvedByPlay());
    EXPECT_TRUE(Interaction(u"puzzle_icedoor", u"Puzzle").done);
    EXPECT_TRUE(state.FindScene(WideString(u"puzzle_icedoor"))->complete);
    EXPECT_EQ(SceneBytes(), std::vector<std::uint8_t>{0});
    EXPECT_EQ(Started("sfx.dooropen"), 1);
    EXPECT_EQ(Door().glitter.CountSources(0), 1);
    EXPECT_NE(ScreenScale(), neutral) << "the picture shakes";

    // This click in the doorway comes just after the solve and must be lost; the same click after
    // the shake has ended is the one that travels.
    Click(640, 400);
    EXPECT_TRUE(state.GetPendingLocation().count == 0) << "the doorway is shut before 3 s";
    Wait(3);
    EXPECT_EQ(Door().state, 5);
    EXPECT_EQ(Door().glitter.CountSources(0), 0);
    // Together with the 3 s before it this passes 5 s, when the shake has to be over and the door
    // fully aside.
    Wait(2.1f);
    EXPECT_FLOAT_EQ(ScreenScale(), neutral) << "still at 5 s";
    EXPECT_FLOAT_EQ(Door().doorTravel, 1);

    Click(640, 400);
    EXPECT_EQ(Door().state, 6);
    EXPECT_TRUE(state.GetPendingLocation().Equals(u"cave"));
    EXPECT_TRUE(Door().IsBusy());
    EXPECT_FALSE(Door().IsSolved());
}

TEST_F(IceDoorPuzzleTest, DropRules)
{
    struct Case {
        const char* name;
        std::vector<Move> before;
        int take;       // a socket
        int dropOn;     // a socket, -1 off every socket
        int heldStone;  // -1: none
        int takenSocket; // where the taken stone lies afterwards
        std::vector<std::string> sounds;
    };
    // A stone can go to a ring socket from anywhere, and a stone already there comes into the
    // hand. From the ring a stone can also go back to the block, without a sound. Between block
    // sockets nothing moves: stone 1, taken from 9 and dropped on 8, stays in 9 and stone 3 from 8
    // is held instead; dropped on the empty 10 it also returns to 9, with the pickup sound.
    const Case cases[] = {
        {"ring onto ring stone", {{10, 0}, {9, 1}}, 0, 1, 1, 1, {"sfx.drop"}},
        {"block onto ring stone", {{10, 0}}, 9, 0, 0, 0, {"sfx.drop"}},
        {"ring onto block stone", {{10, 0}}, 0, 9, 1, 9, {}},
        {"block onto block stone", {}, 9, 8, 3, 9, {"sfx.pickup"}},
        {"block onto empty ring", {}, 9, 2, -1, 2, {"sfx.drop"}},
        {"ring onto empty block", {{10, 0}}, 0, 10, -1, 10, {}},
        {"block onto empty block", {{10, 0}}, 9, 10, -1, 9, {"sfx.pickup"}},
        {"over nothing", {}, 9, -1, -1, 9, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Enters again for each case, so that the moves of one case do not carry over into the
        // next.
        EnterPuzzle();
        Wait(0.1f);
        // An ASSERT that fails inside Melted ends that helper alone; this wrapper ends the test as
        // well.
        ASSERT_NO_FATAL_FAILURE(Melted());
        for (const Move& move : c.before) {
            MoveStone(move);
            ASSERT_GE(Door().sockets[move.to].stone, 0) << "set-up move onto socket " << move.to;
        }
        const int stone = Door().sockets[c.take].stone;
        ASSERT_GE(stone, 0) << "a stone to take from socket " << c.take;
        ClickSocket(c.take);
        ASSERT_EQ(Door().held, stone);
        // Forgets the sounds of the set-up moves and of the pick-up, so the list compared below
        // holds those of the drop alone, in their order.
        started.clear();
        if (c.dropOn >= 0)
            ClickSocket(c.dropOn);
        else
            Click(100, 100);
        // Leaves time for a stone that was not placed to glide back, which the position check at
        // the end of the loop depends on.
        Wait(1);
        EXPECT_EQ(Door().held, c.heldStone);
        EXPECT_EQ(SocketOf(stone), c.takenSocket);
        EXPECT_EQ(started, c.sounds);
        if (c.heldStone >= 0) {
            // A displaced stone in the hand still owns a socket, and that socket must name it in
            // return, or the two records have come apart.
            EXPECT_EQ(Door().sockets[SocketOf(c.heldStone)].stone, c.heldStone);
        }
        if (c.dropOn < 0) {
            Vector3 at;
            Door().stones[stone].sprite.GetPosition(&at);
            EXPECT_FLOAT_EQ(at.x, socketCentres[9].x) << "glided back";
        }
    }
}

TEST_F(IceDoorPuzzleTest, AQuickReleaseKeepsTheStoneAndADragDropsIt)
{
    Melted();
    // Press and release in the same place, with no wait between, count as a click and not as a
    // drag, so stone 1 stays in the hand.
    Press(socketCentres[9].x, socketCentres[9].y);
    Release(socketCentres[9].x, socketCentres[9].y);
    EXPECT_EQ(Door().held, 1) << "released within 0.2 s";
    EXPECT_TRUE(Door().IsBusy());
    Wait(0.3f);
    ClickSocket(2);
    EXPECT_EQ(Door().held, -1) << "a second click drops it";
    EXPECT_EQ(SocketOf(1), 2);

    // The last argument decides the outcome: with 20 the button is down for more than 0.2 s and
    // the release drops the stone, with 3 it is down for less and stone 2 stays held.
    Drag(socketCentres[10].x, socketCentres[10].y, socketCentres[5].x, socketCentres[5].y, 20);
    EXPECT_EQ(Door().held, -1);
    EXPECT_EQ(SocketOf(0), 5) << "dragged for more than 0.2 s";
    Drag(socketCentres[11].x, socketCentres[11].y, socketCentres[6].x, socketCentres[6].y, 3);
    EXPECT_EQ(Door().held, 2) << "a short drag keeps it in hand";
}

// The last swap puts every stone on its target but leaves one in hand: the door waits
// until it is let go.
TEST_F(IceDoorPuzzleTest, TheSolveWaitsUntilNoStoneIsHeld)
{
    Melted();
    // Places stones 2 to 7 and leaves 0 and 1, which then go into each other's targets, so that
    // one swap remains to be made.
    for (int k = 2; k < IceDoorPuzzle::stoneCount; ++k)
        MoveStone(solution[k]);
    MoveStone({10, 1});
    MoveStone({9, 0});
    // Takes stone 0 out of socket 1 and drops it on stone 1 in socket 0. Stone 1 comes into the
    // hand, and the click on socket 1 further down lets it go and opens the door.
    ClickSocket(1);
    ClickSocket(0);
    Wait(0.5f);
    EXPECT_EQ(Door().held, 1);
    EXPECT_EQ(Door().state, 1);
    ClickSocket(1);
    Wait(1.0f / 60);
    EXPECT_EQ(Door().state, 4);
}

TEST_F(IceDoorPuzzleTest, ReenteredAfterTheIceItPlaysAtOnceAndKeepsItsByte)
{
    Melted();
    for (const Move& move : solution)
        MoveStone(move);
    Wait(0.5f);
    // Cleared so that a shatter sound counted below could come only from the second entry, where
    // the ice is already gone.
    started.clear();
    SaveAndReenter();
    EXPECT_EQ(Door().state, 1);
    Wait(0.1f);
    EXPECT_FALSE(Door().shatter.IsActive());
    EXPECT_EQ(Started("sfx.shatter"), 0);
    EXPECT_FLOAT_EQ(Door().sheets[0].GetAlpha(0), 0);
    // The stones are back in their starting sockets although the door had been opened before the
    // save.
    EXPECT_EQ(SocketOf(0), 10);
    EXPECT_EQ(SceneBytes(), std::vector<std::uint8_t>{0});
}

TEST_F(IceDoorPuzzleTest, SkipOpensTheDoorWithTheStonesWhereTheyLie)
{
    Melted();
    // One stone in place and seven still in the block show that the skip neither needs nor moves
    // them.
    MoveStone(solution[0]);
    SkipNow();
    Wait(1.0f / 60);
    EXPECT_EQ(Door().state, 4);
    EXPECT_FALSE(Door().WasSolvedByPlay());
    EXPECT_EQ(SocketOf(1), 9);
    EXPECT_TRUE(Interaction(u"puzzle_icedoor", u"Puzzle").done);
}

// Entered afresh, the three sheets melt and the last bursts into shards; the eight stones
// go into their sockets, the door slides aside while the screen rumbles, and a click in
// the doorway travels to the cave.
TEST_F(IceDoorPuzzleTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/puzzles/records/icedoorpuzzle.draws", "IceDoorPuzzle IceShatter", 0.5f);
    this->course = &course;
    frameLength = 2 * frameSeconds;
    // SetUp has already entered the puzzle without a course, so it is loaded again to play the
    // entry and the ice with the course in place.
    LoadPuzzle(u"puzzle_icedoor", "Game/Puzzle/IceDoor", iceInteractions, "<cave type=\"nav\" path=\"Game/Nav/Cave\"/>");
    EnterPuzzle();
    Wait(0.5f);
    for (const char16_t* act : {u"MeltIce0", u"MeltIce1", u"MeltIce2"}) {
        course.Note("an ice sheet melts");
        Complete(act);
        Wait(0.5f);
    }
    Wait(1);
    for (const Move& move : solution) {
        course.Note("click sockets " + std::to_string(move.from) + " and " + std::to_string(move.to));
        MoveStone(move);
        Wait(0.25f);
    }
    // Goes on until the door is fully aside, for at most 600 frames of 1/30 s, or 20 s.
    for (int i = 0; i < 600 && Door().doorTravel < 1; ++i)
        Wait(frameLength);
    Wait(0.5f);
    course.Note("click the doorway at 640,400");
    Click(640, 400);
    ASSERT_TRUE(state.GetPendingLocation().Equals(u"cave"));
    course.Check();
}

// The moves that place nothing: a stone taken from socket 9 and let go over no socket glides
// back; a ring stone dropped on another takes its socket and the displaced stone comes into
// the hand, to be dropped on the freed socket. Then the skip opens the door with the stones
// where they lie.
TEST_F(IceDoorPuzzleTest, DrawsStonesGlidingBackAndDisplacedAndASkip)
{
    DrawCourse course(shader, "Game/puzzles/records/icedoorpuzzleskip.draws", "IceDoorPuzzle", 0.25f);
    frameLength = 2 * frameSeconds;
    // Melts the ice before the harness is given the course, as the full run above already covers
    // that part.
    Melted();
    this->course = &course;
    const auto socket = [](int i) {
        return std::to_string(socketCentres[i].x) + "," + std::to_string(socketCentres[i].y);
    };
    course.Note("the stone of socket 9 at " + socket(9) + " taken and let go at 100,100: it glides back");
    ClickSocket(9);
    // Far from the 16 sockets, so the stone finds no place and returns to socket 9, ready for the
    // moves that follow.
    Click(100, 100);
    Wait(1);
    ASSERT_EQ(Door().held, -1);
    for (const Move& move : {Move{10, 0}, Move{9, 1}}) {
        course.Note("click sockets " + std::to_string(move.from) + " and " + std::to_string(move.to));
        MoveStone(move);
        Wait(0.5f);
    }
    course.Note("the stone of socket 0 dropped on the stone of socket 1 at " + socket(1) + ": the displaced one in hand");
    MoveStone(Move{0, 1});
    Wait(0.5f);
    EXPECT_GE(Door().held, 0);
    course.Note("the held stone dropped on socket 0 at " + socket(0));
    // Socket 0 was emptied when its stone went to socket 1, so the stone in hand finds it free and
    // nothing more is displaced.
    ClickSocket(0);
    Wait(0.5f);
    course.Note("skip: the door opens with the stones where they lie");
    SkipNow();
    Wait(2.5f);
    course.Check();
}

// Opening, the door slides right into the wall (334 + 480 x travel) and the glitter, pulled
// down by 20 to 150 px/s2 and only -10 to 10 sideways, drifts down the arch.
TEST_F(IceDoorPuzzleTest, TheDoorSlidesRightAndTheGlitterDriftsDown)
{
    Melted();
    SkipNow();
    // One second in, the door is moving and the glitter still has its source, which is gone by the
    // time the doorway opens at 3 s.
    Wait(1);
    const float doorAt = Door().door.x;
    // The lambda lets the helper run the puzzle's own frames while it follows the particles for
    // half a second. From rest, even the weakest pull of 20 px/s2 gives 0.5 x 20 x 0.25 = 2.5 px
    // in that time, above the 1 asked for below.
    const Vector3 glitter = ParticleTravel(Door().glitter, 0, 0.5f, [&](float seconds) { Wait(seconds); });
    EXPECT_GT(glitter.y, 1) << "down";
    EXPECT_LT(std::fabs(glitter.x), glitter.y) << "more down than sideways";
    EXPECT_GT(Door().door.x, doorAt) << "the door slides right";
}

} // namespace
