#include "Game/puzzles/robotdogpuzzle.h"

#include "Strevan/Common/mathutil.h"
#include "puzzleharness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr const char* robotDogInteractions =
    "<interaction name=\"RemoveTile\" type=\"click\"><zone x=\"100\" y=\"100\" width=\"100\" height=\"100\"/>"
    "</interaction>"
    "<interaction name=\"PlaceBones\" type=\"click\"><zone x=\"100\" y=\"300\" width=\"100\" height=\"100\"/>"
    "</interaction>"
    "<interaction name=\"Puzzle\" type=\"custom\"/>";

// The dog's frame: a mask of 600 x 344 centred on its hot spot, opaque in a ring 8 px wide
// round the compartment grown by 20 px on each side (574..902 x 234..442 on the screen).
constexpr int frameWidth = 600;
constexpr int frameHeight = 344;
std::vector<std::uint8_t> FrameAlphas()
{
    std::vector<std::uint8_t> alphas(frameWidth * frameHeight, 0);
    const int left = 846 - frameWidth / 2;
    const int top = 378 - frameHeight / 2;
    for (int y = 0; y < frameHeight; ++y)
        for (int x = 0; x < frameWidth; ++x) {
            const int sx = left + x;
            const int sy = top + y;
            const bool inRing = sx >= 566 && sx < 910 && sy >= 226 && sy < 450;
            const bool inHole = sx >= 574 && sx < 902 && sy >= 234 && sy < 442;
            if (inRing && !inHole)
                alphas[static_cast<std::size_t>(y * frameWidth + x)] = 255;
        }
    return alphas;
}

// Where bone i fits: four columns, two rows.
int SpotX(int i) { return 630 + 72 * (i % 4); }
int SpotY(int i) { return i < 4 ? 275 : 401; }

// The dog in the room; the bone an opaque 60 x 16 bar, its mask the same.
class RobotDogPuzzleTest : public PuzzleHarness {
protected:
    void SetUp() override
    {
        for (const char* name : {"puzzle.background", "puzzle.robotmask", "puzzle.eyeglow", "puzzle.borderglow",
                                 "puzzle.lid", "puzzle.tail", "puzzle.tailmask", "puzzle.tile"})
            AddTexture(name, 512, 512);
        AddTexture("puzzle.bone", 60, 16);
        if (WithMasks()) {
            AddMask("puzzle.mask.bone", 60, 16, BoneAlphas());
            AddMask("puzzle.mask.robot", frameWidth, frameHeight, FrameAlphas());
        }
        for (const char* name : {"sfx.pickup", "sfx.drop", "sfx.activate", "sfx.tinbotbark", "sfx.puzzle_solved"})
            AddSound(name, 0.1);
        LoadPuzzle(u"RobotDog", "Game/Puzzle/RobotDog", robotDogInteractions);
    }
    virtual bool WithMasks() { return true; }
    virtual std::vector<std::uint8_t> BoneAlphas() { return std::vector<std::uint8_t>(60 * 16, 255); }

    RobotDogPuzzle& Dog() { return *Puzzle<RobotDogPuzzle>(); }
    RobotDogBone& Bone(int i) { return Dog().bones[i]; }
    int BoneX(int i) { return static_cast<int>(std::lround(Bone(i).x)); }
    int BoneY(int i) { return static_cast<int>(std::lround(Bone(i).y)); }

    // Entered, the tile off and the bones in.
    void Ready()
    {
        EnterPuzzle();
        Click(150, 150);
        Click(150, 350);
        Wait(0.2f);
        ASSERT_EQ(Dog().state, 1);
    }
    // Presses at the bone's centre and carries it to the point over a quarter second.
    void Carry(int i, int x, int y)
    {
        const int x0 = BoneX(i);
        const int y0 = BoneY(i);
        Press(x0, y0);
        ASSERT_EQ(Dog().busyState, i) << "bone " << i << " not taken";
        for (int f = 1; f <= 15; ++f)
            MoveTo(x0 + (x - x0) * f / 15, y0 + (y - y0) * f / 15);
    }
    // Lays the bone down left below the heap, at (650, 400).
    void AsideFromTheHeap(int i)
    {
        Bone(i).x = 650;
        Bone(i).y = 400;
    }
    void DragBone(int i, int x, int y)
    {
        Carry(i, x, y);
        Release(x, y);
    }
};

TEST_F(RobotDogPuzzleTest, TheTileAndThenTheBonesMustGoFirst)
{
    EnterPuzzle();
    Wait(0.5f);
    EXPECT_EQ(Dog().state, 0);
    EXPECT_FLOAT_EQ(Dog().tile.GetAlpha(0), 1);
    EXPECT_FLOAT_EQ(Bone(0).sprite.GetAlpha(0), 0);
    for (int i = 0; i < RobotDogPuzzle::boneCount; ++i) {
        EXPECT_GE(Bone(i).x, 594 + 0.4f * 288) << "a heap in the middle fifth";
        EXPECT_LE(Bone(i).x, 594 + 0.6f * 288);
        EXPECT_GE(Bone(i).y, 254 + 0.4f * 168);
        EXPECT_LE(Bone(i).y, 254 + 0.6f * 168);
    }
    EXPECT_EQ(Bone(2).mirrored, 1);
    EXPECT_EQ(Bone(3).mirrored, 0);

    Click(150, 150);
    Wait(0.2f);
    EXPECT_FLOAT_EQ(Dog().tile.GetAlpha(0), 0);
    EXPECT_EQ(Dog().state, 0);
    Click(150, 350);
    EXPECT_EQ(Dog().state, 1);
    EXPECT_TRUE(host.panel.IsSkipMeterActive());
    Wait(0.2f);
    EXPECT_FLOAT_EQ(Bone(0).sprite.GetAlpha(0), 1);
}

TEST_F(RobotDogPuzzleTest, BonesSpreadApartWakeTheDogOnceTheLastIsDropped)
{
    Ready();
    const int last = RobotDogPuzzle::boneCount - 1;
    // The last bone lies upright 15 px right of the first one's spot, so the first
    // overlaps it once put there; it is pressed 5 px right of its centre, off the first.
    Bone(last).x = static_cast<float>(SpotX(0) + 15);
    Bone(last).y = static_cast<float>(SpotY(0));
    for (int i = 0; i < last; ++i)
        DragBone(i, SpotX(i), SpotY(i));
    EXPECT_EQ(Dog().state, 1);
    EXPECT_EQ(Bone(last).overlapping, 1);
    const int fromX = SpotX(0) + 20;
    const int toX = SpotX(last) + 5; // the centre lands on the last spot
    Press(fromX, SpotY(0));
    ASSERT_EQ(Dog().busyState, last);
    for (int f = 1; f <= 15; ++f)
        MoveTo(fromX + (toX - fromX) * f / 15, SpotY(0) + (SpotY(last) - SpotY(0)) * f / 15);
    Wait(0.2f);
    EXPECT_EQ(Dog().state, 1) << "the bone is still in hand";
    for (int i = 0; i < RobotDogPuzzle::boneCount; ++i)
        EXPECT_EQ(Bone(i).overlapping, 0) << "bone " << i;
    Release(toX, SpotY(last));
    EXPECT_EQ(Started("sfx.drop"), RobotDogPuzzle::boneCount);
    Wait(frameSeconds);
    EXPECT_TRUE(Interaction(u"RobotDog", u"Puzzle").done);
    EXPECT_TRUE(Dog().WasSolvedByPlay());
    EXPECT_FALSE(host.panel.IsSkipMeterActive());
    EXPECT_EQ(Started("sfx.activate"), 1);
    EXPECT_NEAR(SoundTime("sfx.tinbotbark"), -2, 2 * frameSeconds) << "the bark 2 s later";
    // The tail heads for 30 degrees and turns back in the frame after it first passes 20,
    // each way: every turn lies just past 20 degrees, one frame after a sample within them.
    std::vector<float> angles{Dog().tail.rotation};
    for (int f = 0; f < 123; ++f) { // 2.05 s
        Wait(frameSeconds);
        angles.push_back(Dog().tail.rotation);
    }
    const float limit = DegToRad(20);
    int turns = 0;
    for (std::size_t i = 2; i < angles.size(); ++i) {
        const float turn = angles[i - 1];
        const float rise = turn - angles[i - 2];
        if (rise * (angles[i] - turn) >= 0 || rise == 0)
            continue;
        SCOPED_TRACE(testing::Message() << "turn at frame " << i - 1 << ", " << turn << " rad");
        ++turns;
        EXPECT_GT(std::fabs(turn), limit);
        EXPECT_LE(std::fabs(angles[i - 2]), limit) << "the frame before is within 20 degrees";
        EXPECT_LT(std::fabs(turn), DegToRad(30));
        EXPECT_EQ(rise > 0, turn > 0) << "a turn beyond 20 degrees on its own side";
    }
    EXPECT_GE(turns, 3) << "the tail wags both ways";
    EXPECT_EQ(Dog().borderGlow.colour, 0xff06d3d4u);
    EXPECT_GT(Dog().borderGlow.GetAlpha(0), 0);
    EXPECT_FLOAT_EQ(Dog().borderGlow.GetAlpha(0), Dog().eyeGlow.GetAlpha(0));
    EXPECT_NE(Dog().tail.rotation, 0) << "wagging";
    Wait(0.3f);
    EXPECT_EQ(Dog().state, 4);
    EXPECT_FLOAT_EQ(Dog().openLid.GetAlpha(0), 0);
    EXPECT_FLOAT_EQ(Dog().closedLid.GetAlpha(0), 1);
    Wait(1.5f);
    EXPECT_TRUE(Dog().IsSolved());
    Wait(0.5f);
    EXPECT_EQ(GetCurrentProfile()->current->gamePuzzlesFinished, 1);
    EXPECT_EQ(GetCurrentProfile()->current->gamePuzzlesSkipped, 0);
}

TEST_F(RobotDogPuzzleTest, ADragPastTheCompartmentSlidesAlongItsEdge)
{
    Ready();
    struct Case {
        int toX, toY;
        float x, y;
    };
    const Case cases[] = {{1200, 340, 882, 340}, {700, 50, 700, 254}, {300, 700, 594, 422}, {100, 100, 594, 254}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "to " << c.toX << ", " << c.toY);
        AsideFromTheHeap(3);
        DragBone(3, c.toX, c.toY);
        EXPECT_FLOAT_EQ(Bone(3).x, c.x);
        EXPECT_FLOAT_EQ(Bone(3).y, c.y);
    }
}

TEST_F(RobotDogPuzzleTest, ABoneTouchingTheFrameLightsTheBorderRed)
{
    Ready();
    AsideFromTheHeap(3);
    DragBone(3, 1000, 338); // level, its end 10 px past the frame's edge
    Wait(0.2f);
    EXPECT_EQ(Bone(3).overlapping, 1);
    EXPECT_FLOAT_EQ(Dog().borderGlow.GetAlpha(0), 1);
    EXPECT_EQ(Dog().borderGlow.colour, 0xffff0000u);
    DragBone(3, 650, 400);
    Wait(0.4f);
    EXPECT_EQ(Bone(3).overlapping, 0);
    EXPECT_FLOAT_EQ(Dog().borderGlow.GetAlpha(0), 0);
}

TEST_F(RobotDogPuzzleTest, AQuickClickKeepsTheBoneInHandUntilTheNextClick)
{
    Ready();
    AsideFromTheHeap(3);
    Click(650, 400);
    EXPECT_EQ(Dog().busyState, 3);
    EXPECT_TRUE(Dog().IsBusy());
    MoveTo(700, 300);
    EXPECT_FLOAT_EQ(Bone(3).x, 700);
    Wait(0.2f);
    Click(700, 300);
    EXPECT_EQ(Dog().busyState, -1);
    EXPECT_EQ(Started("sfx.drop"), 1);
}

TEST_F(RobotDogPuzzleTest, APressOnTwoBonesTakesTheEarlierOne)
{
    Ready();
    AsideFromTheHeap(5);
    AsideFromTheHeap(2);
    Press(650, 400);
    EXPECT_EQ(Dog().busyState, 2);
}

TEST_F(RobotDogPuzzleTest, SkipCompletesWithTheBonesWhereTheyLie)
{
    Ready();
    const float x = Bone(0).x;
    SkipNow();
    Wait(frameSeconds);
    EXPECT_TRUE(Interaction(u"RobotDog", u"Puzzle").done);
    EXPECT_FALSE(Dog().WasSolvedByPlay());
    EXPECT_FLOAT_EQ(Bone(0).x, x);
    Wait(4);
    EXPECT_TRUE(Dog().IsSolved());
}

TEST_F(RobotDogPuzzleTest, ReentryShowsNoTileAndTheBonesAtOnce)
{
    Complete(u"RemoveTile");
    Complete(u"PlaceBones");
    SetSceneBytes({1, 2, 3, 4});
    EnterPuzzle();
    EXPECT_FLOAT_EQ(Dog().tile.GetAlpha(0), 0);
    EXPECT_FLOAT_EQ(Dog().bonesAlpha, 1);
    EXPECT_EQ(Dog().savedBlock[2], 3);
    Wait(0.1f);
    EXPECT_EQ(Dog().state, 1);
    EXPECT_EQ(SceneBytes(), (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

// Without its masks no bone is hit and the bones never fit; only a skip ends it.
class RobotDogPuzzleWithoutMasksTest : public RobotDogPuzzleTest {
protected:
    bool WithMasks() override { return false; }
};

TEST_F(RobotDogPuzzleWithoutMasksTest, NoBoneIsHitAndTheyNeverFit)
{
    Ready();
    Press(BoneX(0), BoneY(0));
    EXPECT_EQ(Dog().busyState, -1);
    Release(BoneX(0), BoneY(0));
    for (int i = 0; i < RobotDogPuzzle::boneCount; ++i) {
        Bone(i).x = static_cast<float>(SpotX(i));
        Bone(i).y = static_cast<float>(SpotY(i));
    }
    Wait(0.5f);
    EXPECT_EQ(Dog().state, 1);
    SkipNow();
    Wait(4);
    EXPECT_TRUE(Dog().IsSolved());
}

// The bone's ends are fainter than the hit and overlap threshold of 220; only its middle
// third counts.
class RobotDogPuzzleFaintEndsTest : public RobotDogPuzzleTest {
protected:
    std::vector<std::uint8_t> BoneAlphas() override
    {
        std::vector<std::uint8_t> alphas(60 * 16, 219);
        for (int y = 0; y < 16; ++y)
            for (int x = 20; x < 40; ++x)
                alphas[static_cast<std::size_t>(y * 60 + x)] = 255;
        return alphas;
    }
};

TEST_F(RobotDogPuzzleFaintEndsTest, FaintPixelsNeitherTakeAClickNorOverlap)
{
    Ready();
    // Bones 3 (level) and 6 (8 degrees) down left, away from the heap.
    Bone(3).x = 640;
    Bone(3).y = 400;
    Press(640 + 20, 400);
    EXPECT_EQ(Dog().busyState, -1) << "its faint end";
    Release(640 + 20, 400);
    const struct {
        float x;
        int overlapping;
    } cases[] = {{655, 1}, {690, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        Bone(6).x = c.x;
        Bone(6).y = 400;
        Wait(frameSeconds);
        EXPECT_EQ(Bone(3).overlapping, c.overlapping);
        EXPECT_EQ(Bone(6).overlapping, c.overlapping);
    }
}

// The tile taken off and the bones put in; bones carried from the heap to their spots
// until none overlaps; the dog wakes, wags and closes its lid.
TEST_F(RobotDogPuzzleTest, DrawsItsCourse)
{
    DrawCourse drawn(shader, "Game/puzzles/records/robotdogpuzzle.draws", "RobotDogPuzzle", 1);
    course = &drawn;
    frameLength = 2 * frameSeconds;
    EnterPuzzle();
    Wait(0.5f);
    drawn.Note("click 150,150: the tile off");
    Click(150, 150);
    Wait(0.5f);
    drawn.Note("click 150,350: the bones in");
    Click(150, 350);
    Wait(0.5f);
    // The dog wakes once no two bones overlap.
    for (int i = 0; i < RobotDogPuzzle::boneCount && Dog().state == 1; ++i) {
        drawn.Note("bone " + std::to_string(i) + " carried to " + std::to_string(SpotX(i)) + "," +
                   std::to_string(SpotY(i)));
        DragBone(i, SpotX(i), SpotY(i));
        Wait(0.2f);
    }
    ASSERT_TRUE(SolvedWithin(Dog(), 600));
    Wait(0.5f);
    drawn.Check();
}

// A bone carried against the dog's frame: it tints red and the border glows red while it
// touches, held there a while; carried back inside, the border's glow fades.
TEST_F(RobotDogPuzzleTest, DrawsABoneAgainstTheFrame)
{
    DrawCourse drawn(shader, "Game/puzzles/records/robotdogpuzzleframe.draws", "RobotDogPuzzle", 0.1f);
    frameLength = 2 * frameSeconds;
    Ready();
    course = &drawn;
    drawn.Note("bone 0 carried up to 700,100, stopping against the frame at the compartment's top");
    DragBone(0, 700, 100);
    Wait(0.5f);
    EXPECT_FLOAT_EQ(Dog().borderGlow.GetAlpha(0), 1);
    drawn.Note("bone 0 carried back down inside to 700,400");
    DragBone(0, 700, 400);
    Wait(0.6f);
    EXPECT_FLOAT_EQ(Dog().borderGlow.GetAlpha(0), 0);
    drawn.Check();
}

} // namespace
