#include "Game/puzzles/castledoorpuzzle.h"

#include "Game/core/players.h"
#include "Strevan/Win32/fmodsound.h"
#include "puzzleharness.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr PixelPoint pegCentres[CastleDoorPuzzle::gearCount] = {
    {346, 266}, {395, 424}, {332, 508}, {508, 320}, {521, 480}, {651, 263},
    {656, 397}, {813, 267}, {841, 482}, {965, 234}, {945, 379}, {961, 514},
};
// The gear on each peg once every gear turns.
constexpr std::array<int, CastleDoorPuzzle::gearCount> solvedGears = {8, 3, 7, 5, 9, 11, 0, 4, 1, 2, 10, 6};

constexpr int still = CastleDoorPuzzleItem::still;
constexpr int turning = CastleDoorPuzzleItem::turning;
constexpr int jerking = CastleDoorPuzzleItem::jerking;

// The castle door in the room, its art and sounds loaded.
class CastleDoorPuzzleTest : public PuzzleHarness {
protected:
    void SetUp() override
    {
        AddTexture("puzzle.background", 1280, 768);
        AddTexture("puzzle.foreground", 1280, 768);
        for (const char* name : {"puzzle.gears1", "puzzle.gears2", "puzzle.gears3"})
            AddTexture(name, 512, 512);
        for (const char* name : {"flare5", "dust2", "lightray"})
            AddTexture(name, 32, 32);
        for (const char* name : {"sfx.pickup", "sfx.drop", "sfx.opendoor", "sfx.puzzle_solved", "sfx.grind0",
                                 "sfx.grind1", "sfx.grind2", "sfx.grind3"})
            AddSound(name);
        for (const char* name : {"sfx.gear0", "sfx.gear1", "sfx.gear2", "sfx.gear3"})
            AddSound(name, 1);
        LoadPuzzle(u"CastleDoor", "Game/Puzzle/CastleDoor");
        EnterPuzzle();
        Wait(0.1f);
    }

    CastleDoorPuzzle& Door() { return *Puzzle<CastleDoorPuzzle>(); }

    void ClickPeg(int peg) { Click(pegCentres[peg].x, pegCentres[peg].y); }
    // Picks the gear of the first peg, then clicks each next peg in turn.
    void Chain(const std::vector<int>& pegs)
    {
        for (const int peg : pegs)
            ClickPeg(peg);
    }

    std::array<int, CastleDoorPuzzle::gearCount> GearsOnPegs()
    {
        std::array<int, CastleDoorPuzzle::gearCount> onPegs{};
        for (int p = 0; p < CastleDoorPuzzle::gearCount; ++p)
            onPegs[static_cast<std::size_t>(p)] = Door().pegs[p].gear;
        return onPegs;
    }
    // The pegs hold those gears (-1 empty); the turn state of each peg's gear after a
    // drive from peg 0 (-1 for an empty peg).
    std::array<int, CastleDoorPuzzle::gearCount> DriveWith(const std::array<int, CastleDoorPuzzle::gearCount>& onPegs)
    {
        CastleDoorPuzzle& door = Door();
        for (int p = 0; p < CastleDoorPuzzle::gearCount; ++p) {
            door.pegs[p].gear = onPegs[static_cast<std::size_t>(p)];
            if (onPegs[static_cast<std::size_t>(p)] >= 0)
                door.gears[onPegs[static_cast<std::size_t>(p)]].peg = p;
        }
        for (int i = 0; i < door.gears.count; ++i)
            door.gears[i].turnState = still;
        door.Drive(0, -1);
        std::array<int, CastleDoorPuzzle::gearCount> states{};
        for (int p = 0; p < CastleDoorPuzzle::gearCount; ++p)
            states[static_cast<std::size_t>(p)] = onPegs[static_cast<std::size_t>(p)] < 0
                                                       ? -1
                                                       : door.gears[onPegs[static_cast<std::size_t>(p)]].turnState;
        return states;
    }

    float LoopVolume(int i)
    {
        return SoundSystem::Instance()->GetChannelVolume(Door().loopChannels[static_cast<std::size_t>(i)]);
    }
};

TEST_F(CastleDoorPuzzleTest, TheHostMakesItForItsPath)
{
    ASSERT_NE(Puzzle<CastleDoorPuzzle>(), nullptr);
    EXPECT_EQ(host.puzzleIndex, 2);
    EXPECT_EQ(Door().state, 1);
    EXPECT_TRUE(host.panel.IsSkipMeterActive());
}

// The turning passes along the links from peg 0: the right gear turns, a wrong one
// jerks, and nothing beyond an empty peg or a gear that does not turn moves.
TEST_F(CastleDoorPuzzleTest, DrivePassesTurningAlongTheLinks)
{
    const std::array<int, 12> created = {8, 0, 1, 9, 3, 4, 5, 6, 7, 2, 10, 11};
    std::array<int, 12> peg4Empty = solvedGears;
    peg4Empty[4] = -1;
    // Peg 3 gets a gear of its size but the wrong kind; peg 6 gets the right gear of
    // peg 3, which stays still behind the jerking one.
    std::array<int, 12> wrongOnPeg3 = solvedGears;
    wrongOnPeg3[3] = 0;
    wrongOnPeg3[6] = 5;
    struct Case {
        const char* name;
        std::array<int, 12> onPegs;
        std::array<int, 12> turnStates;
    };
    const Case cases[] = {
        {"as created", created, {turning, still, still, jerking, still, still, still, still, still, still, still, still}},
        {"solved", solvedGears, {turning, turning, turning, turning, turning, turning, turning, turning, turning, turning,
                                 turning, turning}},
        {"peg 4 empty", peg4Empty, {turning, still, still, turning, -1, still, still, still, still, still, still, still}},
        {"wrong gear on peg 3", wrongOnPeg3,
         {turning, still, still, jerking, still, still, still, still, still, still, still, still}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DriveWith(c.onPegs), c.turnStates);
    }
    // Each gear turns the other way at the ratio of the sizes.
    DriveWith(solvedGears);
    EXPECT_FLOAT_EQ(Door().gears[5].speedRatio, -184.0f / 144);
    EXPECT_FLOAT_EQ(Door().gears[9].speedRatio, 184.0f / 166);
}

TEST_F(CastleDoorPuzzleTest, AtCreateOnlyTheDriverTurnsAndGear9Jerks)
{
    Wait(0.5f);
    for (int i = 0; i < CastleDoorPuzzle::gearCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Door().gears[i].turnState, i == 8 ? turning : i == 9 ? jerking : still);
    }
    EXPECT_EQ(Door().gears[9].peg, 3);
}

// The jerking gear turns at full speed while the jerk timer is below 0 and slows to a
// stop over the next 0.3 s.
TEST_F(CastleDoorPuzzleTest, AJerkComesToRestOverThreeTenthsOfASecond)
{
    const struct {
        float timer; // after the frame's time is added
        float speed; // of the full speed
    } cases[] = {{-0.5f, 1}, {0.15f, 0.0625f}, {0.35f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timer);
        CastleDoorPuzzleItem& gear = Door().gears[9];
        ASSERT_EQ(gear.turnState, jerking);
        Door().jerkTimer = c.timer - frameSeconds;
        const float before = gear.angle;
        Wait(frameSeconds);
        EXPECT_NEAR(gear.angle - before, c.speed * 0.2f * pi * gear.speedRatio * frameSeconds, 1e-6f);
    }
}

// Three chains of swaps bring every gear home; the door opens and the puzzle is counted
// as played.
TEST_F(CastleDoorPuzzleTest, ThreeChainsOfSwapsOpenTheDoor)
{
    const std::int32_t playedBefore = GetCurrentProfile()->GetStats()->gamePuzzlesFinished;
    Chain({1, 6, 3, 4, 1});
    EXPECT_EQ(Door().heldGear, -1);
    Chain({2, 8, 2});
    Chain({5, 7, 11, 5});
    EXPECT_EQ(Door().heldGear, -1);
    EXPECT_EQ(GearsOnPegs(), solvedGears);
    Wait(0.1f);
    for (int i = 0; i < CastleDoorPuzzle::gearCount; ++i)
        EXPECT_EQ(Door().gears[i].turnState, turning) << "gear " << i;
    EXPECT_TRUE(Interaction(u"CastleDoor", u"Puzzle").done);
    EXPECT_EQ(Started("sfx.opendoor"), 1);
    EXPECT_GE(Started("sfx.drop"), 1);
    EXPECT_FALSE(Door().IsSolved()) << "the door opens for 1.5 s";
    Wait(1.5f);
    EXPECT_EQ(Door().state, 10);
    EXPECT_TRUE(Door().WasSolvedByPlay());
    Wait(0.5f);
    EXPECT_EQ(GetCurrentProfile()->GetStats()->gamePuzzlesFinished, playedBefore + 1);
}

TEST_F(CastleDoorPuzzleTest, SkipOpensTheDoorWithoutMovingAGear)
{
    const auto before = GearsOnPegs();
    SkipNow();
    Wait(0.1f);
    EXPECT_TRUE(Interaction(u"CastleDoor", u"Puzzle").done);
    EXPECT_EQ(GearsOnPegs(), before);
    Wait(1.5f);
    EXPECT_TRUE(Door().IsSolved());
    EXPECT_FALSE(Door().WasSolvedByPlay());
}

TEST_F(CastleDoorPuzzleTest, TheDrivingGearIsNeverPickedNorReplaced)
{
    ClickPeg(0);
    EXPECT_EQ(Door().heldGear, -1);
    EXPECT_EQ(Started("sfx.pickup"), 0);
    ClickPeg(1);
    ASSERT_EQ(Door().heldGear, 0);
    ClickPeg(0);
    EXPECT_EQ(Door().heldGear, 0) << "peg 0 takes no drops";
    EXPECT_EQ(Door().pegs[0].gear, 8);
}

// The gear's own empty peg refuses it on the release that picked it; once let go it
// may go back there.
TEST_F(CastleDoorPuzzleTest, TheEmptyOriginRefusesTheGearUntilItIsLetGo)
{
    Press(pegCentres[1].x, pegCentres[1].y);
    ASSERT_EQ(Door().heldGear, 0);
    EXPECT_TRUE(Door().IsBusy()) << "the button is down on a picked gear";
    MoveTo(pegCentres[1].x + 5, pegCentres[1].y);
    Release(pegCentres[1].x, pegCentres[1].y);
    EXPECT_EQ(Door().heldGear, 0);
    EXPECT_EQ(Door().pegs[1].gear, -1);
    EXPECT_FALSE(Door().IsBusy());
    ClickPeg(1);
    EXPECT_EQ(Door().heldGear, -1);
    EXPECT_EQ(Door().pegs[1].gear, 0);
}

// A gear let go away from the pegs stays in hand, follows the pointer and goes back on
// any peg, its old one included.
TEST_F(CastleDoorPuzzleTest, AGearReleasedAwayFromThePegsStaysInHand)
{
    Press(pegCentres[1].x, pegCentres[1].y);
    Release(640, 600);
    EXPECT_EQ(Door().heldGear, 0);
    MoveTo(700, 150);
    EXPECT_FLOAT_EQ(Door().gears[0].x, 700);
    EXPECT_FLOAT_EQ(Door().gears[0].y, 150);
    Click(700, 150);
    EXPECT_EQ(Door().heldGear, 0);
    ClickPeg(1);
    EXPECT_EQ(Door().heldGear, -1);
    EXPECT_EQ(Door().pegs[1].gear, 0);
    EXPECT_FLOAT_EQ(Door().gears[0].x, static_cast<float>(pegCentres[1].x));
}

// Channel i sounds at clamp(4 x turning / 12 - i, 0, 1).
TEST_F(CastleDoorPuzzleTest, TheGearLoopsSwellWithTheTurningGears)
{
    struct Case {
        int turning;
        std::array<float, 4> volumes;
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0}}, {1, {1.0f / 3, 0, 0, 0}}, {3, {1, 0, 0, 0}}, {7, {1, 1, 1.0f / 3, 0}}, {12, {1, 1, 1, 1}},
    };
    for (int i = 0; i < CastleDoorPuzzle::loopCount; ++i)
        ASSERT_NE(Door().loopChannels[static_cast<std::size_t>(i)], -1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turning);
        Door().SetLoopVolumes(c.turning);
        for (int i = 0; i < CastleDoorPuzzle::loopCount; ++i)
            EXPECT_NEAR(LoopVolume(i), c.volumes[static_cast<std::size_t>(i)], 1e-5f) << "loop " << i;
    }
    // In play: the driver alone turns at first.
    Wait(0.1f);
    EXPECT_NEAR(LoopVolume(0), 1.0f / 3, 1e-5f);
    EXPECT_EQ(LoopVolume(1), 0);
}

TEST_F(CastleDoorPuzzleTest, TheGearLoopsEndWithThePuzzle)
{
    const std::array<std::int32_t, 4> channels = Door().loopChannels;
    SoundSystem& system = *SoundSystem::Instance();
    for (const std::int32_t channel : channels)
        EXPECT_TRUE(system.IsChannelPlaying(channel));
    host.SceneExit();
    EXPECT_EQ(host.puzzle, nullptr);
    for (const std::int32_t channel : channels)
        EXPECT_FALSE(system.IsChannelPlaying(channel)) << "channel " << channel;
}

// At Create the driver touches the jerking gear 9 and the still gear 0: each contact
// sits on the smaller gear, half its size towards the driver, and sparks fly from one.
TEST_F(CastleDoorPuzzleTest, ThrowSparksFindsTheContactsOnTheSmallerGears)
{
    CastleDoorPuzzle& door = Door();
    door.ThrowSparks();
    struct Expected {
        int gear;
        float x, y;
    };
    const Expected expected[] = {{0, 395, 424}, {9, 508, 320}};
    ASSERT_EQ(door.contacts.count, 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const GearContact& contact = door.contacts[i];
        const CastleDoorPuzzleItem& gear = door.gears[expected[i].gear];
        EXPECT_FLOAT_EQ(contact.x, expected[i].x);
        EXPECT_FLOAT_EQ(contact.y, expected[i].y);
        EXPECT_NEAR(std::hypot(contact.offsetX, contact.offsetY), gear.size / 2.0f, 1e-3f);
        const float toDriver = std::atan2(266.0f - expected[i].y, 346.0f - expected[i].x);
        EXPECT_NEAR(std::atan2(contact.offsetY, contact.offsetX), toDriver, 1e-4f);
        EXPECT_FLOAT_EQ(contact.speedRatio, gear.speedRatio);
        EXPECT_FLOAT_EQ(contact.depth, 5 - static_cast<float>(gear.size) / 256 - 0.1f);
    }
    int thrown = 0;
    for (int s = 0; s < door.sparks.count; ++s)
        for (int i = 0; i < 2; ++i)
            thrown += door.sparks[s].GetLiveCount() > 0 &&
                              std::abs(door.sparks[s].origin.x - (door.contacts[i].x + door.contacts[i].offsetX)) < 1e-3f &&
                              std::abs(door.sparks[s].origin.y - (door.contacts[i].y + door.contacts[i].offsetY)) < 1e-3f
                          ? 1
                          : 0;
    EXPECT_GE(thrown, 1);
}

// Entered afresh, three chains of swaps put every gear in place and the door opens.
TEST_F(CastleDoorPuzzleTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/puzzles/records/castledoorpuzzle.draws", "CastleDoorPuzzle", 0.5f);
    this->course = &course;
    frameLength = 2 * frameSeconds;
    LoadPuzzle(u"CastleDoor", "Game/Puzzle/CastleDoor");
    EnterPuzzle();
    Wait(0.5f);
    for (const int peg : {1, 6, 3, 4, 1, 2, 8, 2, 5, 7, 11, 5}) {
        course.Note("click peg " + std::to_string(peg) + " at " + std::to_string(pegCentres[peg].x) + "," +
                    std::to_string(pegCentres[peg].y));
        ClickPeg(peg);
        Wait(0.5f);
    }
    ASSERT_TRUE(SolvedWithin(Door(), 300));
    course.Check();
}

// Moves that fit nothing: the gear of peg 1 picked up and let go away from the pegs (it stays
// in hand and follows the pointer, and its empty peg cuts the drive), offered to the
// driving gear's peg (refused), then put back on peg 1; then the skip opens the door
// without moving a gear.
TEST_F(CastleDoorPuzzleTest, DrawsAGearKeptInHandAndASkip)
{
    DrawCourse course(shader, "Game/puzzles/records/castledoorpuzzleskip.draws", "CastleDoorPuzzle", 0.25f);
    frameLength = 2 * frameSeconds;
    this->course = &course;
    const auto peg = [](int i) { return std::to_string(pegCentres[i].x) + "," + std::to_string(pegCentres[i].y); };
    course.Note("the gear of peg 1 at " + peg(1) + " picked up and let go at 640,600: it stays in hand");
    Press(pegCentres[1].x, pegCentres[1].y);
    Release(640, 600);
    Wait(0.5f);
    course.Note("the pointer to 700,150: the gear follows, the drive cut at peg 1");
    MoveTo(700, 150);
    Wait(1);
    course.Note("click peg 0 at " + peg(0) + ": refused");
    ClickPeg(0);
    Wait(0.5f);
    ASSERT_EQ(Door().heldGear, 0);
    course.Note("click peg 1 at " + peg(1) + ": the gear back, the drive through again");
    ClickPeg(1);
    Wait(1);
    ASSERT_EQ(Door().heldGear, -1);
    course.Note("skip: the door opens without moving a gear");
    SkipNow();
    ASSERT_TRUE(SolvedWithin(Door(), 300));
    course.Check();
}

} // namespace
