/*
 * Plays the bird puzzle through simulated frames, clicks and skips, then checks its state number,
 * the birds' flags and positions, the interactions and the statistics. The fixture loads art,
 * masks and sounds, and most tests then enter and wait until the birds stand on their start
 * perches. The state runs from 0 on entry through 2 while the birds hop out to 1, where clicks
 * count. It becomes 4 once the birds are solved or skipped and the key waits, and 5 after the key
 * is taken, until the puzzle closes. Two last tests compare the drawing with stored records.
 */
#include "Game/puzzles/birdpuzzle.h"

#include "puzzleharness.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The key's zone spans x 756 to 816 and y 331 to 359, so the tests' click at 780,345 lands inside
// it. Moving the zone means moving those clicks too.
constexpr const char* birdInteractions =
    "<interaction name=\"Puzzle\" type=\"custom\" level=\"0\"/>"
    "<interaction name=\"TakeKey\" type=\"click\" level=\"1\"><zone x=\"756\" y=\"331\" width=\"60\" height=\"28\"/>"
    "</interaction>";

// Each bird's frame width and its point in the frame.
struct BirdFrame {
    int width, anchorX, anchorY;
};
// Indexed by bird number. The frame height is 170 for each bird and is not stored here:
// AddOpaqueMask uses it directly and CentreY uses its half, 85.
constexpr BirdFrame frames[BirdPuzzle::birdCount] = {{256, 186, 120}, {180, 64, 120}, {180, 60, 110},
                                                       {180, 84, 84},   {180, 128, 140}, {180, 86, 110}};

// The birds in the room, their art, masks of their frames' size and sounds loaded.
class BirdPuzzleTest : public PuzzleHarness {
protected:
    void SetUp() override
    {
        AddTexture("puzzle.background", 1280, 768);
        AddTexture("puzzle.birds", 1024, 512);
        AddTexture("puzzle.key", 60, 28);
        AddTexture("puzzle.shadow", 64, 24);
        // SetUp runs after construction, so this virtual call reaches a derived fixture's HasMask
        // and lets it leave masks out.
        for (int i = 0; i < BirdPuzzle::birdCount; ++i)
            if (HasMask(i))
                AddOpaqueMask(i);
        AddSound("sfx.enter", 0.1);
        AddSound("sfx.puzzle_solved", 0.1);
        for (int i = 0; i < BirdPuzzle::birdCount; ++i)
            AddSound(("sfx.bird" + std::to_string(i)).c_str(), 0.1);
        LoadPuzzle(u"Birds", "Game/Puzzle/Birds", birdInteractions);
    }

    virtual bool HasMask(int) { return true; }
    // Fills the mask with 255, one byte per pixel (256 x 170 = 43520 for bird 0), so a click at
    // the frame's centre hits whatever the picture shows there.
    void AddOpaqueMask(int i)
    {
        const BirdFrame& frame = frames[i];
        AddMask(("puzzle.mask" + std::to_string(i)).c_str(), frame.width, 170,
                std::vector<std::uint8_t>(static_cast<std::size_t>(frame.width) * 170, 255));
    }

    BirdPuzzle& Birds() { return *Puzzle<BirdPuzzle>(); }
    BirdPuzzleItem& Bird(int i) { return Birds().birds[i]; }
    // The centre of the bird's frame where it rests now.
    int CentreX(int i) { return static_cast<int>(Bird(i).position.x) - frames[i].anchorX + frames[i].width / 2; }
    // Position minus anchor gives the frame's top left corner, and half the size leads to the
    // centre. Bird 0 on its start perch at 530,505 gives 530 - 186 + 128 = 472 and 505 - 120 + 85
    // = 470.
    int CentreY(int i) { return static_cast<int>(Bird(i).position.y) - frames[i].anchorY + 85; }
    void ClickBird(int i) { Click(CentreX(i), CentreY(i)); }

    // Created, and every bird out on its start perch.
    void Out()
    {
        // A failed ASSERT here only leaves this helper; the calling test carries on with its next
        // line.
        EnterPuzzle();
        Wait(1);
        ASSERT_EQ(Birds().state, 1);
    }
    bool AllResting()
    {
        for (int i = 0; i < BirdPuzzle::birdCount; ++i)
            if (Bird(i).state != BirdPuzzleItem::resting)
                return false;
        return true;
    }
    // Gathers the flags in bird order so that one comparison covers them all; the tests compare
    // with six values, which must match birdCount.
    std::vector<bool> HomeFlags()
    {
        std::vector<bool> flags;
        for (int i = 0; i < BirdPuzzle::birdCount; ++i)
            flags.push_back(Bird(i).homeBound);
        return flags;
    }
};

TEST_F(BirdPuzzleTest, TheBirdsHopOutToTheirStartPerchesAsThePuzzleOpens)
{
    EnterPuzzle();
    EXPECT_EQ(Birds().state, 0);
    for (int i = 0; i < BirdPuzzle::birdCount; ++i)
        EXPECT_TRUE(Bird(i).homeBound);
    Wait(frameSeconds);
    EXPECT_EQ(Birds().state, 2) << "off in the first frame";
    EXPECT_TRUE(host.panel.IsSkipMeterActive());
    Wait(1);
    EXPECT_EQ(Birds().state, 1);
    const float starts[][2] = {{530, 505}, {710, 530}, {820, 465}, {740, 220}, {650, 395}, {840, 380}};
    for (int i = 0; i < BirdPuzzle::birdCount; ++i) {
        EXPECT_FALSE(Bird(i).homeBound);
        EXPECT_FLOAT_EQ(Bird(i).position.x, starts[i][0]) << "bird " << i;
        EXPECT_FLOAT_EQ(Bird(i).position.y, starts[i][1]) << "bird " << i;
    }
}

TEST_F(BirdPuzzleTest, InOrderTheyGoHomeAndTheLastClickCompletesThePuzzle)
{
    Out();
    for (int i = 0; i < BirdPuzzle::birdCount; ++i) {
        // Press and release are split so that the checks between them see the very frame of the
        // click, before the bird has had time to land.
        Press(CentreX(i), CentreY(i));
        EXPECT_TRUE(Bird(i).homeBound) << "bird " << i;
        EXPECT_EQ(Bird(i).state, i == BirdPuzzle::hoveringBird ? BirdPuzzleItem::gliding : BirdPuzzleItem::takingOff);
        EXPECT_EQ(Interaction(u"Birds", u"Puzzle").done, i == BirdPuzzle::birdCount - 1)
            << "after bird " << i << ", in the frame of its click";
        Release(CentreX(i), CentreY(i));
        // The bird must land before the next click, because clicks are ignored while another bird
        // flies.
        Wait(1);
    }
    EXPECT_EQ(Birds().state, 4);
    EXPECT_TRUE(Birds().WasSolvedByPlay());
    EXPECT_FALSE(host.panel.IsSkipMeterActive());
    EXPECT_FLOAT_EQ(Birds().key.GetAlpha(0), 1);
    EXPECT_FALSE(Birds().IsBusy());
    EXPECT_FALSE(Birds().IsSolved());
}

TEST_F(BirdPuzzleTest, ABirdOutOfTurnGoesHomeAndThenEveryBirdAtHomeHopsBackOut)
{
    Out();
    ClickBird(0);
    Wait(1);
    ClickBird(2);
    bool reachedHome = false;
    for (int i = 0; i < 120; ++i) {
        Wait(frameSeconds);
        // homeBound is already set at take-off, so only the position proves arrival. The bird
        // rests at 984,546 briefly before hopping back, hence the look after each frame.
        reachedHome = reachedHome || (Bird(2).position.x == 984 && Bird(2).position.y == 546);
    }
    EXPECT_TRUE(reachedHome) << "it flies home first";
    EXPECT_EQ(HomeFlags(), std::vector<bool>(6, false));
    EXPECT_FLOAT_EQ(Bird(0).position.x, 530);
    EXPECT_FLOAT_EQ(Bird(2).position.x, 820);
    EXPECT_EQ(Birds().state, 1);
    EXPECT_FALSE(Birds().WasSolvedByPlay());
}

TEST_F(BirdPuzzleTest, BirdOneBeforeBirdZeroIsOutOfTurnToo)
{
    Out();
    ClickBird(1);
    // Long enough for both the flight home and the hop back out.
    Wait(2);
    EXPECT_EQ(HomeFlags(), std::vector<bool>(6, false));
    EXPECT_EQ(Birds().state, 1);
}

TEST_F(BirdPuzzleTest, OnlyRestingBirdsAwayFromHomeTakeClicks)
{
    Out();
    ClickBird(0);
    ClickBird(1);
    EXPECT_FALSE(Bird(1).homeBound) << "clicked while bird 0 flies";
    EXPECT_EQ(Bird(1).state, BirdPuzzleItem::resting);
    Wait(1);
    // The click point follows the bird's current position, so this one does land on bird 0 at its
    // home perch.
    ClickBird(0);
    EXPECT_EQ(Bird(0).state, BirdPuzzleItem::resting) << "home already";
    EXPECT_EQ(Birds().state, 1);
}

TEST_F(BirdPuzzleTest, SkipMidFlightSendsTheRestHomeAndCountsAsSkipped)
{
    Out();
    const std::int32_t skippedBefore = GetCurrentProfile()->GetStats()->gamePuzzlesSkipped;
    ClickBird(0);
    SkipNow();
    EXPECT_NE(Bird(0).state, BirdPuzzleItem::resting) << "still on its way";
    EXPECT_EQ(Birds().state, 4);
    EXPECT_TRUE(Interaction(u"Birds", u"Puzzle").done);
    EXPECT_EQ(HomeFlags(), std::vector<bool>(6, true));
    Wait(1);
    EXPECT_TRUE(AllResting());
    EXPECT_FLOAT_EQ(Bird(5).position.x, 803);
    EXPECT_FALSE(Birds().WasSolvedByPlay());
    Birds().Skip();
    EXPECT_EQ(Birds().state, 4) << "only while playing";
    // The key has to be taken for the puzzle to close. The count is read after that, so a rise of
    // exactly one also shows that the second Skip added nothing.
    Click(780, 345);
    Wait(2.5f);
    EXPECT_EQ(GetCurrentProfile()->GetStats()->gamePuzzlesSkipped, skippedBefore + 1);
}

TEST_F(BirdPuzzleTest, TakingTheKeyClosesThePuzzleTwoSecondsLater)
{
    Out();
    Birds().Skip();
    Wait(1);
    Click(780, 345);
    ASSERT_TRUE(Interaction(u"Birds", u"TakeKey").done);
    EXPECT_EQ(Birds().state, 5);
    EXPECT_TRUE(Birds().IsBusy());
    // 1.9 s stops short of the two-second close and the further 0.2 s passes it, leaving room for
    // the frames the click itself takes.
    Wait(1.9f);
    EXPECT_EQ(Birds().state, 5);
    EXPECT_LT(Birds().key.GetAlpha(0), 1.0f) << "fading out";
    Wait(0.2f);
    EXPECT_TRUE(Birds().IsSolved());
}

TEST_F(BirdPuzzleTest, ReenteredAfterTheSolveTheKeyWaits)
{
    Complete(u"Puzzle");
    EnterPuzzle();
    EXPECT_EQ(Birds().state, 4);
    EXPECT_FLOAT_EQ(Birds().key.GetAlpha(0), 1);
    Wait(1);
    EXPECT_EQ(Birds().state, 4);
    EXPECT_FALSE(host.panel.IsSkipMeterActive());
    for (int i = 0; i < BirdPuzzle::birdCount; ++i)
        EXPECT_TRUE(Bird(i).homeBound);
}

TEST_F(BirdPuzzleTest, ItsTwoSavedBytesAreReadAndNeverWritten)
{
    // The third byte lies beyond the two the puzzle reads, so the final comparison also covers
    // what follows its block.
    SetSceneBytes({0x12, 0x34, 0x56});
    Out();
    EXPECT_EQ(Birds().savedBlock[0], 0x12);
    EXPECT_EQ(Birds().savedBlock[1], 0x34);
    Birds().Skip();
    Wait(1);
    Click(780, 345);
    Wait(2.5f);
    ASSERT_TRUE(Birds().IsSolved());
    EXPECT_EQ(SceneBytes(), (std::vector<std::uint8_t>{0x12, 0x34, 0x56}));
}

class BirdPuzzleWithoutMaskTest : public BirdPuzzleTest {
protected:
    bool HasMask(int i) override { return i != 0; }
};

TEST_F(BirdPuzzleWithoutMaskTest, ThatBirdIsNeverHit)
{
    Out();
    EXPECT_EQ(Bird(0).mask, nullptr);
    ClickBird(0);
    EXPECT_FALSE(Bird(0).homeBound);
    EXPECT_EQ(Birds().state, 1);
    ClickBird(1);
    EXPECT_TRUE(Bird(1).homeBound) << "the others still are";
}

TEST_F(BirdPuzzleTest, WithoutTheKeyInteractionTheSolvedPuzzleWaitsForIt)
{
    // Replaces the location loaded in SetUp with one that lacks "TakeKey". The 3 s wait below
    // outlasts the two-second close, so staying in state 4 shows that closing has not begun.
    LoadPuzzle(u"Birds", "Game/Puzzle/Birds", "<interaction name=\"Puzzle\" type=\"custom\"/>");
    Out();
    Birds().Skip();
    Wait(3);
    EXPECT_EQ(Birds().state, 4);
    EXPECT_TRUE(Interaction(u"Birds", u"Puzzle").done);
}

// The birds hop out, go home one by one in order, and the key is taken.
TEST_F(BirdPuzzleTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/puzzles/records/birdpuzzle.draws", "BirdPuzzle", 0.5f);
    this->course = &course;
    frameLength = 2 * frameSeconds;
    EnterPuzzle();
    Wait(1);
    for (int i = 0; i < BirdPuzzle::birdCount; ++i) {
        // Noted before the click, since the coordinates come from the bird's position and the
        // click sets it moving.
        course.Note("click bird " + std::to_string(i) + " at " + std::to_string(CentreX(i)) + "," +
                    std::to_string(CentreY(i)));
        ClickBird(i);
        Wait(1);
    }
    course.Note("click the key at 780,345");
    Click(780, 345);
    ASSERT_TRUE(SolvedWithin(Birds(), 300));
    course.Check();
}

// Bird 0 home, then bird 2 out of turn: it flies home, and once all rest the birds at home
// hop back out; then the skip sends every bird home and the key fades in.
TEST_F(BirdPuzzleTest, DrawsABirdOutOfTurnAndASkip)
{
    DrawCourse course(shader, "Game/puzzles/records/birdpuzzleoutofturn.draws", "BirdPuzzle", 0.1f);
    frameLength = 2 * frameSeconds;
    Out();
    // Attached only after Out, so the record starts with the birds already on their perches.
    this->course = &course;
    for (const int bird : {0, 2}) {
        course.Note("click bird " + std::to_string(bird) + " at " + std::to_string(CentreX(bird)) + "," +
                    std::to_string(CentreY(bird)) + (bird == 2 ? ", out of turn" : ""));
        ClickBird(bird);
        Wait(0.6f);
    }
    course.Note("all at rest: the birds at home hop back out");
    Wait(0.8f);
    ASSERT_EQ(HomeFlags(), std::vector<bool>(6, false));
    course.Note("skip: every bird goes home, the key fades in");
    SkipNow();
    Wait(1);
    ASSERT_TRUE(AllResting());
    course.Check();
}

} // namespace
