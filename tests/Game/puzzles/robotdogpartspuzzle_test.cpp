/*
 * Drags the robot dog's parts into place with simulated mouse input and checks when each one
 * locks. Playing() enters the puzzle and waits for state 1; DragPart() then carries a part from
 * wherever it lies to its target, off by a chosen miss. Once all parts are fixed the Puzzle
 * interaction is done and the state reaches 3; completing WakeDog leads to 4 and then to the
 * solve. Entered with Puzzle already done, the puzzle starts at 2 instead.
 */
#include "Game/puzzles/robotdogpartspuzzle.h"

#include "puzzleharness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr const char* dogInteractions =
    "<interaction name=\"Puzzle\" type=\"custom\" level=\"0\"/>"
    "<interaction name=\"WakeDog\" type=\"click\" level=\"1\"><zone x=\"480\" y=\"260\" width=\"300\" height=\"250\"/>"
    "</interaction>";

constexpr int partWidth = 80;
constexpr int partHeight = 60;
constexpr int dragFrames = 15; // longer than a click

struct Point {
    int x, y;
};
// Top left corners, not centres: a press needs half the part's size added, so part 2 at (960, 363)
// is gripped at (1000, 393). Part 4 is in place from the start of play.
constexpr Point starts[RobotDogPartsPuzzle::partCount] = {{221, 200}, {333, 299}, {960, 363}, {218, 325}, {500, 292},
                                                          {869, 88},  {339, 85},  {318, 508}, {661, 99},  {863, 507}};
constexpr Point targets[RobotDogPartsPuzzle::partCount] = {{493, 264}, {468, 476}, {601, 451}, {540, 416}, {522, 401},
                                                           {757, 304}, {411, 181}, {411, 248}, {565, 422}, {504, 393}};

// The dog in the room: loose pictures of one size with opaque masks of that size.
class RobotDogPartsPuzzleTest : public PuzzleHarness {
protected:
    void SetUp() override
    {
        AddTexture("puzzle.background", 1280, 768);
        for (int i = 0; i < RobotDogPartsPuzzle::partCount; ++i) {
            const std::string n = std::to_string(i);
            AddTexture(("puzzle.part" + n).c_str(), partWidth, partHeight);
            AddTexture(("puzzle.fixed" + n).c_str(), partWidth, partHeight);
            AddMask(("puzzle.mask.part" + n).c_str(), partWidth, partHeight,
                    std::vector<std::uint8_t>(static_cast<std::size_t>(partWidth) * partHeight, 255));
        }
        for (const char* name : {"sfx.pickup", "sfx.lock", "sfx.activate", "sfx.tinbotbark", "sfx.puzzle_solved"})
            AddSound(name, 0.1);
        LoadPuzzle(u"Dog", "Game/Puzzle/RobotDogParts", dogInteractions);
    }

    RobotDogPartsPuzzle& Dog() { return *Puzzle<RobotDogPartsPuzzle>(); }
    RobotDogPartsPuzzleItem& Part(int i) { return Dog().parts[i]; }

    void Playing()
    {
        EnterPuzzle();
        Wait(0.3f);
        ASSERT_EQ(Dog().state, 1);
    }
    // Presses the part's centre and moves the pointer by its way to the target plus the
    // miss, then lets go.
    void DragPart(int i, int missX = 0, int missY = 0)
    {
        // Reads the present position rather than the start table, so a part can be dragged again
        // after a miss. Part 0 at (221, 200) is pressed at (261, 230), moved by (272, 64) and let
        // go at (533, 294), which puts its corner on the target (493, 264).
        const int x = static_cast<int>(Part(i).position.x) + partWidth / 2;
        const int y = static_cast<int>(Part(i).position.y) + partHeight / 2;
        const int dx = targets[i].x - static_cast<int>(Part(i).position.x) + missX;
        const int dy = targets[i].y - static_cast<int>(Part(i).position.y) + missY;
        Drag(x, y, x + dx, y + dy, dragFrames);
    }
    // States from fixed upwards count, so a part that has gone on to a later state is still in
    // place; this depends on the order of the state values.
    bool Fixed(int i) { return Part(i).state >= RobotDogPartsPuzzleItem::fixed; }
    // Seconds the bark has played, negative while its start delay runs; NaN unless a
    // channel holds it.
    float BarkTime()
    {
        SoundSystem& system = sound.sound;
        for (int channel = 0; channel < system.ChannelCount(); ++channel) {
            const SoundSample* sample = system.IsChannelPlaying(channel) ? system.GetChannelSample(channel) : nullptr;
            if (sample && std::string(sample->GetName()) == "sfx.tinbotbark")
                return system.GetChannelTime(channel);
        }
        // NaN fails both the less-than and the greater-than check, so a test fails either way when
        // no channel holds the bark.
        return std::nanf("");
    }
};

TEST_F(RobotDogPartsPuzzleTest, PlayBeginsWithPartFourInPlaceAndTheOthersLoose)
{
    EnterPuzzle();
    EXPECT_EQ(Dog().state, 0);
    Wait(0.3f);
    EXPECT_EQ(Dog().state, 1);
    EXPECT_TRUE(host.panel.IsSkipMeterActive());
    for (int i = 0; i < RobotDogPartsPuzzle::partCount; ++i) {
        const bool placed = i == 4;
        EXPECT_EQ(Part(i).state, placed ? RobotDogPartsPuzzleItem::fixed : RobotDogPartsPuzzleItem::loose) << i;
        EXPECT_FLOAT_EQ(Part(i).looseSprite.GetAlpha(0), placed ? 0 : 1) << i;
        EXPECT_FLOAT_EQ(Part(i).fixedSprite.GetAlpha(0), placed ? 1 : 0) << i;
    }
}

TEST_F(RobotDogPartsPuzzleTest, APartLocksOnlyWhenLetGoNearerThanSixtyFourPixels)
{
    struct Case {
        int missX, missY;
        bool locks;
    };
    // The limit is on straight distance: (41, 49) is about 63.9 pixels off and locks, while
    // exactly 64 along either axis does not.
    for (const Case c : {Case{41, 49, true}, Case{64, 0, false}, Case{0, -64, false}}) {
        SCOPED_TRACE(std::to_string(c.missX) + ", " + std::to_string(c.missY));
        Playing();
        DragPart(0, c.missX, c.missY);
        EXPECT_EQ(Fixed(0), c.locks);
        EXPECT_EQ(Dog().HeldPart(), -1);
        EXPECT_EQ(Started("sfx.lock"), c.locks ? 1 : 0);
        if (!c.locks) {
            EXPECT_FLOAT_EQ(Part(0).position.x, static_cast<float>(targets[0].x + c.missX));
            EXPECT_FLOAT_EQ(Part(0).position.y, static_cast<float>(targets[0].y + c.missY));
        }
        // Leaves the scene and empties the record of sounds, so the next case starts with loose
        // parts and Started() counts from zero.
        host.SceneExit();
        started.clear();
    }
}

TEST_F(RobotDogPartsPuzzleTest, PartsThatHangOnAnotherStayLooseOnTheirTargetsUntilItIsFixed)
{
    struct Case {
        std::vector<int> first; // dropped on their targets before
        int part;
        bool locks;
    };
    // Part 1 hangs on part 9, and parts 6 and 7 on part 0. The last case shows that some other
    // fixed part will not do: 6 stays loose after 9.
    const Case cases[] = {{{}, 1, false}, {{9}, 1, true}, {{}, 6, false}, {{}, 7, false}, {{0}, 6, true},
                          {{0}, 7, true}, {{9}, 6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("part " + std::to_string(c.part) + " after " + std::to_string(c.first.size()));
        Playing();
        for (const int i : c.first) {
            DragPart(i);
            ASSERT_TRUE(Fixed(i));
        }
        DragPart(c.part);
        EXPECT_EQ(Fixed(c.part), c.locks);
        // Holds for the refused parts too: they lie on their targets, so distance cannot be what
        // kept them loose.
        EXPECT_FLOAT_EQ(Part(c.part).position.x, static_cast<float>(targets[c.part].x));
        host.SceneExit();
    }
}

TEST_F(RobotDogPartsPuzzleTest, AQuickClickKeepsThePartOnThePointerUntilTheNextRelease)
{
    Playing();
    const int x = starts[2].x + 40;
    const int y = starts[2].y + 30;
    Click(x, y);
    EXPECT_EQ(Dog().HeldPart(), 2);
    EXPECT_TRUE(Dog().IsBusy());
    // The part keeps its offset to the pointer: moved by (-100, 20), its corner goes from (960,
    // 363) to (860, 383).
    MoveTo(x - 100, y + 20);
    Wait(0.3f);
    EXPECT_FLOAT_EQ(Part(2).position.x, static_cast<float>(starts[2].x - 100));
    EXPECT_FLOAT_EQ(Part(2).position.y, static_cast<float>(starts[2].y + 20));
    // The release of this click lets the part go, far more than 64 pixels from its target (601,
    // 451), so it stays loose.
    Click(x - 100, y + 20);
    EXPECT_EQ(Dog().HeldPart(), -1);
    EXPECT_EQ(Part(2).state, RobotDogPartsPuzzleItem::loose);
}

TEST_F(RobotDogPartsPuzzleTest, NineDragsAssembleTheDogWhichWakesOnTheSecondInteraction)
{
    Playing();
    // Part 0 must come before 6 and 7, and 9 before 1; part 4 is missing because it is already
    // fixed.
    const int order[] = {0, 2, 3, 5, 8, 9, 1, 6, 7};
    for (const int i : order) {
        SCOPED_TRACE(i);
        const int locks = Started("sfx.lock");
        DragPart(i);
        ASSERT_TRUE(Fixed(i));
        EXPECT_EQ(Started("sfx.lock"), locks + 1);
        EXPECT_FLOAT_EQ(Part(i).fixedSprite.GetAlpha(1), 1) << "the flash";
        // No wait after the last part: the checks below time its flash, which holds back
        // completion beyond 0.1 s but not past 0.25 s.
        if (i != order[8])
            Wait(0.25f);
    }
    EXPECT_EQ(Dog().state, 1);
    Wait(0.1f);
    EXPECT_FALSE(Interaction(u"Dog", u"Puzzle").done) << "before the last flash ends";
    Wait(0.15f);
    EXPECT_TRUE(Interaction(u"Dog", u"Puzzle").done);
    EXPECT_EQ(Dog().state, 3);
    EXPECT_TRUE(Dog().WasSolvedByPlay());
    EXPECT_EQ(Started("sfx.activate"), 1);
    EXPECT_EQ(Started("sfx.tinbotbark"), 1);
    // Completion came within the last 0.15 s, so of the 2 s delay about 1.85 s or more must
    // remain.
    EXPECT_LT(BarkTime(), -1.8f) << "the bark waits 2 s";
    Wait(2.05f);
    EXPECT_GT(BarkTime(), 0) << "barking";
    EXPECT_EQ(Dog().state, 3) << "waits for the dog to be woken";

    Complete(u"WakeDog");
    Wait(frameSeconds);
    EXPECT_EQ(Dog().state, 4);
    // Brackets the time from waking to solved: not yet after 1.4 s, but by 1.6 s.
    Wait(1.4f);
    EXPECT_FALSE(Dog().IsSolved());
    Wait(0.2f);
    EXPECT_TRUE(Dog().IsSolved());
}

TEST_F(RobotDogPartsPuzzleTest, ReenteredAfterTheSolveItShowsTheDogWholeAndWaitsForTheWaking)
{
    Complete(u"Puzzle");
    EnterPuzzle();
    EXPECT_EQ(Dog().state, 2);
    for (int i = 0; i < RobotDogPartsPuzzle::partCount; ++i) {
        EXPECT_TRUE(Fixed(i)) << i;
        EXPECT_FLOAT_EQ(Part(i).fixedSprite.GetAlpha(0), 1) << i;
    }
    // Cleared after entry so that the check below can only pass if the puzzle completes the
    // interaction anew.
    Interaction(u"Dog", u"Puzzle").done = false;
    Wait(0.1f);
    EXPECT_TRUE(Interaction(u"Dog", u"Puzzle").done) << "completed again";
    EXPECT_EQ(Started("sfx.activate"), 1);
    EXPECT_EQ(Started("sfx.tinbotbark"), 1);
    EXPECT_EQ(Dog().state, 3);
    Complete(u"WakeDog");
    Wait(1.6f);
    EXPECT_TRUE(Dog().IsSolved());
}

TEST_F(RobotDogPartsPuzzleTest, SkipFixesEveryPartButIsNotAPlayedSolve)
{
    Playing();
    SkipNow();
    Wait(0.5f);
    for (int i = 0; i < RobotDogPartsPuzzle::partCount; ++i)
        EXPECT_TRUE(Fixed(i)) << i;
    EXPECT_TRUE(Interaction(u"Dog", u"Puzzle").done);
    EXPECT_FALSE(Dog().WasSolvedByPlay());
}

// Nine parts dragged home, each flashing as it locks; the dog woken, the puzzle closes.
TEST_F(RobotDogPartsPuzzleTest, DrawsItsCourse)
{
    DrawCourse drawn(shader, "Game/puzzles/records/robotdogpartspuzzle.draws", "RobotDogPartsPuzzle", 1);
    course = &drawn;
    frameLength = 2 * frameSeconds;
    Playing();
    for (const int i : {0, 2, 3, 5, 8, 9, 1, 6, 7}) {
        drawn.Note("part " + std::to_string(i) + " dragged to " + std::to_string(targets[i].x) + "," +
                   std::to_string(targets[i].y));
        DragPart(i);
        Wait(0.25f);
    }
    for (int i = 0; i < 180 && Dog().state != 3; ++i)
        Wait(frameLength);
    ASSERT_EQ(Dog().state, 3);
    Wait(1);
    drawn.Note("the dog woken");
    Complete(u"WakeDog");
    ASSERT_TRUE(SolvedWithin(Dog(), 180));
    Wait(0.5f);
    drawn.Check();
}

// The drops that do not lock: part 1 on its place before part 9 is fixed, and part 5 let
// go 64 pixels short of its place; both stay loose, pulsing red. Then part 9 and part 1
// again, which lock with their flash.
TEST_F(RobotDogPartsPuzzleTest, DrawsPartsThatStayLoose)
{
    DrawCourse drawn(shader, "Game/puzzles/records/robotdogpartsloose.draws", "RobotDogPartsPuzzle", 0.25f);
    frameLength = 2 * frameSeconds;
    Playing();
    course = &drawn;
    const auto drag = [&](const std::string& what, int i, int missX) {
        drawn.Note(what + ": part " + std::to_string(i) + " dragged to " + std::to_string(targets[i].x + missX) + "," +
                   std::to_string(targets[i].y));
        DragPart(i, missX);
        Wait(0.5f);
    };
    drag("before part 9", 1, 0);
    // The corner lands at x = 757 - 64 = 693, exactly 64 pixels off and so just outside the
    // locking range.
    drag("64 pixels short", 5, -64);
    ASSERT_FALSE(Fixed(1));
    ASSERT_FALSE(Fixed(5));
    drag("it locks", 9, 0);
    // Part 1 already lies on its target from the first drop, so this drag moves it nowhere; held
    // for dragFrames it is still no quick click, and the release locks it now that part 9 is
    // fixed.
    drag("now it locks", 1, 0);
    ASSERT_TRUE(Fixed(1));
    drawn.Check();
}

} // namespace
