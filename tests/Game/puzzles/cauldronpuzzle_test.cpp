#include "Game/puzzles/cauldronpuzzle.h"

#include "Game/core/gamestate.h"
#include "Strevan/Common/rngtwister.h"
#include "Game/effects/support/particletravel.h"
#include "puzzleharness.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// Four elements come by the data, the fifth is the fixture's key dropped on the water.
constexpr const char* cauldronInteractions =
    "<interaction name=\"Element0\" type=\"none\"/>"
    "<interaction name=\"Element1\" type=\"none\"/>"
    "<interaction name=\"Element2\" type=\"none\"/>"
    "<interaction name=\"Element3\" type=\"none\"/>"
    "<interaction name=\"Element4\" type=\"drop\" item=\"key\">"
    "<zone x=\"440\" y=\"140\" width=\"400\" height=\"400\"/></interaction>"
    "<interaction name=\"Puzzle\" type=\"none\"/>"
    "<interaction name=\"TakeRunes\" type=\"none\"><requires event=\"CauldronRunesReady\"/></interaction>";
constexpr const char16_t* elements[] = {u"Element0", u"Element1", u"Element2", u"Element3", u"Element4"};
const Vector3 spots[CauldronPuzzle::elementCount] = {
    {640, 340, 0}, {540, 250, 0}, {740, 250, 0}, {540, 430, 0}, {740, 430, 0},
};
constexpr int outsideX = 120;
constexpr int outsideY = 120;

// A player stirring with the pointer alone, looking at the drops: one drop outside its
// colour's biggest clump at a time, the nearest first, is pushed from behind toward that
// clump's middle, less as it nears; the pointer waits beyond the rim while the drop runs
// on by itself. A drop that will not join in a few seconds is left for another.
class Stirrer {
public:
    static constexpr int restX = 1150;
    static constexpr int restY = 340;

    Vector3 Aim(const CauldronPuzzle& cauldron, float seconds)
    {
        tried_ += seconds;
        if (tried_ > patience || !IsStraggler(cauldron, group_, drop_))
            Choose(cauldron);
        if (group_ < 0)
            return Vector3{restX, restY, 0};
        const Blob& drop = cauldron.groups[group_].blobs[drop_];
        const Vector3 way = MainClumpMiddle(cauldron.groups[group_]) - drop.position;
        const float distance = Length(way);
        const Vector3 wanted = way * (std::min(topSpeed, 3 * distance) / distance) - drop.velocity;
        if (Length(wanted) < slack)
            return Vector3{restX, restY, 0};
        return drop.position - wanted * (behind / Length(wanted));
    }

private:
    static constexpr float patience = 4;
    static constexpr float topSpeed = 250;
    static constexpr float slack = 30;
    static constexpr float behind = 20;

    int group_ = -1;
    int drop_ = -1;
    float tried_ = 0;

    static int MainClump(const Blobs& group)
    {
        int best = 0;
        for (int i = 0; i < group.blobs.count; ++i)
            if (group.blobs[i].clumpCount > group.blobs[best].clumpCount)
                best = i;
        return group.blobs[best].clumpNumber;
    }
    static Vector3 MainClumpMiddle(const Blobs& group)
    {
        const int clump = MainClump(group);
        Vector3 sum{0, 0, 0};
        int n = 0;
        for (int i = 0; i < group.blobs.count; ++i)
            if (group.blobs[i].clumpNumber == clump) {
                sum += group.blobs[i].position;
                ++n;
            }
        return sum * (1.0f / static_cast<float>(n));
    }
    static bool IsStraggler(const CauldronPuzzle& cauldron, int group, int drop)
    {
        return group >= 0 && cauldron.groups[group].blobs[drop].clumpNumber != MainClump(cauldron.groups[group]);
    }
    void Choose(const CauldronPuzzle& cauldron)
    {
        const int lastGroup = group_;
        const int lastDrop = drop_;
        group_ = drop_ = -1;
        tried_ = 0;
        float nearest = 0;
        for (int g = 0; g < cauldron.groups.count; ++g) {
            const Vector3 middle = MainClumpMiddle(cauldron.groups[g]);
            for (int i = 0; i < cauldron.groups[g].blobs.count; ++i) {
                if (!IsStraggler(cauldron, g, i) || (g == lastGroup && i == lastDrop))
                    continue;
                const float distance = Length(cauldron.groups[g].blobs[i].position - middle);
                if (group_ < 0 || distance < nearest) {
                    group_ = g;
                    drop_ = i;
                    nearest = distance;
                }
            }
        }
        if (group_ < 0 && IsStraggler(cauldron, lastGroup, lastDrop)) {
            group_ = lastGroup;
            drop_ = lastDrop;
        }
    }
};

// The cauldron in the room, its art and sounds loaded.
class CauldronPuzzleTest : public PuzzleHarness {
protected:
    void SetUp() override
    {
        for (const char* name : {"puzzle.background", "puzzle.empty"})
            AddTexture(name, 1280, 768);
        AddTexture("puzzle.hooks", 816, 200);
        AddTexture("puzzle.water", 512, 512);
        AddTexture("puzzle.elements", 512, 256);
        for (const char* name : {"puzzle.bubble", "cloud7", "puzzle.blob", "puzzle.ripple"})
            AddTexture(name, 64, 64);
        for (const char* name : {"sfx.stir", "sfx.boil", "sfx.puzzle_solved"})
            AddSound(name, 0.1);
        LoadPuzzle(u"Cauldron", "Bonus/Puzzle/Cauldron", cauldronInteractions);
    }

    CauldronPuzzle& Cauldron() { return *Puzzle<CauldronPuzzle>(); }

    void DropElements(int count)
    {
        for (int i = 0; i < count; ++i)
            Complete(elements[i]);
    }
    // The group's drops at rest in a tight cluster about the point.
    void Cluster(int group, const Vector3& at)
    {
        Blobs& blobs = Cauldron().groups[group];
        for (int i = 0; i < Blobs::dropCount; ++i) {
            Blob& drop = blobs.blobs[i];
            drop.position = at + Vector3{static_cast<float>(i % 3) * 2, static_cast<float>(i / 3) * 2, 0};
            drop.velocity = Vector3{0, 0, 0};
        }
    }
    Vector3 Centroid(int group)
    {
        Vector3 sum{0, 0, 0};
        for (int i = 0; i < Blobs::dropCount; ++i)
            sum += Cauldron().groups[group].blobs[i].position;
        return sum * (1.0f / Blobs::dropCount);
    }
};

// Four elements in: their groups fade in and drift, but nothing stirs yet; the fifth,
// dropped from the bar, starts the stirring and the pointer pushes the drops.
TEST_F(CauldronPuzzleTest, StirringWaitsForAllFiveElements)
{
    DropElements(4);
    EnterPuzzle();
    Wait(0.5f);
    ASSERT_EQ(host.puzzleIndex, 21);
    CauldronPuzzle& cauldron = Cauldron();
    EXPECT_EQ(cauldron.state, 0);
    EXPECT_FALSE(host.panel.IsSkipMeterActive());
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(cauldron.groups[i].appearance, 0.9f) << i;
    EXPECT_EQ(cauldron.groups[4].state, 0);
    EXPECT_EQ(cauldron.groups[4].appearance, 0);

    Cluster(0, spots[0]);
    const Vector3 before = Centroid(0);
    MoveTo(static_cast<int>(spots[0].x) + 40, static_cast<int>(spots[0].y));
    Wait(0.3f);
    // The drops drift a few pixels on their own in that time; a push moves them over 10.
    EXPECT_LT(Length(Centroid(0) - before), 6) << "the pointer pushes nothing yet";

    Press(700, 300);
    EXPECT_TRUE(cauldron.IsBusy()) << "held over the water";
    Release(700, 300);
    EXPECT_FALSE(cauldron.IsBusy());

    Buy(u"Key");
    HoldItem(u"key");
    Click(640, 340);
    EXPECT_TRUE(Interaction(u"Cauldron", u"Element4").done);
    Wait(0.1f);
    EXPECT_EQ(cauldron.state, 1);
    EXPECT_TRUE(host.panel.IsSkipMeterActive());

    Cluster(0, spots[0]);
    const Vector3 pushed = Centroid(0);
    MoveTo(static_cast<int>(spots[0].x) + 40, static_cast<int>(spots[0].y));
    Wait(0.3f);
    EXPECT_GT(Length(Centroid(0) - pushed), 10) << "stirring";
}

// Every colour gathered: the cauldron boils dry, the runes come, and taking them ends
// the puzzle, counted as played.
TEST_F(CauldronPuzzleTest, GatheringEveryColourBoilsTheCauldronDry)
{
    DropElements(5);
    EnterPuzzle();
    MoveTo(outsideX, outsideY);
    Wait(0.1f);
    CauldronPuzzle& cauldron = Cauldron();
    ASSERT_EQ(cauldron.state, 1);
    for (int g = 0; g < CauldronPuzzle::elementCount; ++g)
        Cluster(g, spots[g]);
    Blob& straggler = cauldron.groups[4].blobs[Blobs::dropCount - 1];
    straggler.position = Vector3{640, 120, 0};
    Wait(1.0f / 60);
    EXPECT_EQ(cauldron.CountGathered(), 4) << "seven drops of eight";
    EXPECT_EQ(cauldron.state, 1);
    Cluster(4, spots[4]);
    for (int i = 0; i < 10 && cauldron.state < 3; ++i)
        Wait(1.0f / 60);
    ASSERT_EQ(cauldron.state, 3);
    EXPECT_EQ(cauldron.CountGathered(), CauldronPuzzle::elementCount);
    EXPECT_TRUE(cauldron.WasSolvedByPlay());
    EXPECT_TRUE(Interaction(u"Cauldron", u"Puzzle").done);
    EXPECT_EQ(Started("sfx.boil"), 1);
    EXPECT_FALSE(host.panel.IsSkipMeterActive());

    Wait(0.4f);
    EXPECT_EQ(cauldron.emitter.CountSources(0), 1) << "bubbles";
    EXPECT_EQ(cauldron.emitter.CountSources(1), 0) << "no steam before 0.6 s";
    Wait(0.4f);
    EXPECT_EQ(cauldron.emitter.CountSources(1), 1);
    EXPECT_EQ(cauldron.runes[0].GetAlpha(0), 0);
    Wait(3.7f); // 4.5 s
    EXPECT_EQ(cauldron.emitter.CountSources(0), 0) << "bubbles end at 4 s";
    EXPECT_EQ(cauldron.emitter.CountSources(1), 1);
    EXPECT_NEAR(cauldron.runes[2].GetAlpha(0), 0.5f, 0.05f);
    EXPECT_NEAR(cauldron.empty.GetAlpha(0), 0.5f, 0.05f);
    Wait(0.6f); // 5.1 s
    EXPECT_EQ(cauldron.state, 4);
    EXPECT_EQ(cauldron.emitter.CountSources(1), 0);
    EXPECT_EQ(cauldron.runes[4].GetAlpha(0), 1);
    EXPECT_FALSE(cauldron.groups[0].IsActive());
    const WideString ready(u"CauldronRunesReady");
    Wait(1.8f);
    EXPECT_FALSE(state.IsEventSet(ready)) << "set 2 s after the runes";
    Wait(0.2f);
    EXPECT_TRUE(state.IsEventSet(ready));

    Complete(u"TakeRunes");
    Wait(1.0f / 60);
    EXPECT_EQ(cauldron.state, 6);
    Wait(0.3f);
    EXPECT_EQ(cauldron.runes[0].GetAlpha(0), 0) << "taken";
    Wait(1.8f);
    EXPECT_TRUE(cauldron.IsSolved());
}

// Every colour gathered by the pointer alone on the real physics, for several deals of
// the drops: the puzzle boils and counts as played.
class CauldronPuzzleStirTest : public CauldronPuzzleTest, public testing::WithParamInterface<std::uint32_t> {};

TEST_P(CauldronPuzzleStirTest, ThePointerAloneGathersEveryColour)
{
    globalRng.Seed(GetParam());
    DropElements(5);
    EnterPuzzle();
    MoveTo(Stirrer::restX, Stirrer::restY);
    frameLength = 6 * frameSeconds;
    CauldronPuzzle& cauldron = Cauldron();
    ASSERT_EQ(cauldron.state, 1);
    Stirrer stirrer;
    float seconds = 0;
    for (; seconds < 60 && cauldron.state == 1; seconds += frameLength) {
        const Vector3 aim = stirrer.Aim(cauldron, frameLength);
        MoveTo(static_cast<int>(aim.x), static_cast<int>(aim.y));
    }
    MoveTo(Stirrer::restX, Stirrer::restY);
    EXPECT_EQ(cauldron.state, 3) << "gathered " << cauldron.CountGathered();
    EXPECT_TRUE(cauldron.WasSolvedByPlay());
    EXPECT_TRUE(Interaction(u"Cauldron", u"Puzzle").done);
}

INSTANTIATE_TEST_SUITE_P(Deals, CauldronPuzzleStirTest, testing::Values(1u, 2u, 3u));

TEST_F(CauldronPuzzleTest, SkipBoilsWithTheDropsAsTheyAre)
{
    DropElements(5);
    EnterPuzzle();
    MoveTo(outsideX, outsideY);
    SkipNow();
    Wait(0.1f);
    EXPECT_EQ(Cauldron().state, 3);
    EXPECT_TRUE(Interaction(u"Cauldron", u"Puzzle").done);
    EXPECT_FALSE(Cauldron().WasSolvedByPlay());
}

TEST_F(CauldronPuzzleTest, ReenteredOnceSolvedTheRunesWaitAtOnce)
{
    DropElements(5);
    Complete(u"Puzzle");
    EnterPuzzle();
    CauldronPuzzle& cauldron = Cauldron();
    EXPECT_EQ(cauldron.state, 4);
    for (int i = 0; i < CauldronPuzzle::elementCount; ++i)
        EXPECT_EQ(cauldron.runes[i].GetAlpha(0), 1) << i;
    EXPECT_EQ(cauldron.empty.GetAlpha(0), 1);
    Wait(0.1f);
    EXPECT_EQ(cauldron.state, 4);
    EXPECT_EQ(cauldron.groups[0].state, 0) << "no drops to stir";
}

// All five elements in, the pointer alone stirs every colour together; the cauldron boils
// dry, the runes show and are taken. The pointer's place is noted once a second; a
// sample every two seconds keeps the record short, the membranes drawing many strips.
TEST_F(CauldronPuzzleTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/puzzles/records/cauldronpuzzle.draws", "CauldronPuzzle Blobs Blob", 2);
    this->course = &course;
    DropElements(5);
    EnterPuzzle();
    MoveTo(Stirrer::restX, Stirrer::restY);
    frameLength = 6 * frameSeconds;
    CauldronPuzzle& cauldron = Cauldron();
    Stirrer stirrer;
    for (int frame = 0; cauldron.state == 1; ++frame) {
        ASSERT_LT(frame, 600) << "not gathered in a minute";
        const Vector3 aim = stirrer.Aim(cauldron, frameLength);
        if (frame % 10 == 0)
            course.Note("pointer at " + std::to_string(int(aim.x)) + "," + std::to_string(int(aim.y)));
        MoveTo(static_cast<int>(aim.x), static_cast<int>(aim.y));
    }
    course.Note("pointer at " + std::to_string(Stirrer::restX) + "," + std::to_string(Stirrer::restY));
    MoveTo(Stirrer::restX, Stirrer::restY);
    ASSERT_EQ(cauldron.state, 3);
    const WideString ready(u"CauldronRunesReady");
    for (int i = 0; i < 200 && !state.IsEventSet(ready); ++i)
        Wait(frameLength);
    ASSERT_TRUE(state.IsEventSet(ready));
    course.Note("the runes are taken");
    Complete(u"TakeRunes");
    ASSERT_TRUE(SolvedWithin(cauldron, 100));
    course.Check();
}

// Four elements in: their groups fade in and drift, and the pointer over the water
// pushes nothing; the fifth, dropped from the bar, fades in and starts the stirring; then
// the skip boils the cauldron with the drops as they are.
TEST_F(CauldronPuzzleTest, DrawsTheWaitForTheFifthElementAndASkip)
{
    DrawCourse course(shader, "Game/puzzles/records/cauldronpuzzleskip.draws", "CauldronPuzzle Blobs Blob", 0.5f);
    this->course = &course;
    DropElements(4);
    course.Note("entered with four elements in");
    EnterPuzzle();
    frameLength = 3 * frameSeconds;
    Wait(0.5f);
    const int x = static_cast<int>(spots[0].x) + 40;
    const int y = static_cast<int>(spots[0].y);
    course.Note("pointer at " + std::to_string(x) + "," + std::to_string(y) + ": nothing is pushed yet");
    MoveTo(x, y);
    Wait(1);
    ASSERT_EQ(Cauldron().state, 0);
    Buy(u"Key");
    HoldItem(u"key");
    course.Note("the fifth element dropped at 640,340");
    Click(640, 340);
    Wait(1);
    ASSERT_EQ(Cauldron().state, 1);
    MoveTo(outsideX, outsideY);
    course.Note("skip: the cauldron boils with the drops as they are");
    SkipNow();
    Wait(2);
    course.Check();
}

// Boiling, the steam drifts out from the cauldron's middle at up to 30 px/s while the
// bubbles, given no speed, swell where they rise; the water's 568 px square at (357, 59)
// puts the middle at (641, 343).
TEST_F(CauldronPuzzleTest, TheSteamSpreadsOutwardAndTheBubblesStay)
{
    DropElements(5);
    EnterPuzzle();
    MoveTo(outsideX, outsideY);
    SkipNow();
    Wait(2);
    const ParticleEmitter& boil = Cauldron().emitter;
    const auto run = [&](float seconds) { Wait(seconds); };
    EXPECT_GT(ParticleSpread(boil, 1, 0.5f, 641, 343, run), 2) << "the steam";
    const Vector3 bubbles = ParticleTravel(boil, 0, 0.5f, run);
    EXPECT_NEAR(bubbles.x, 0, 0.01f);
    EXPECT_NEAR(bubbles.y, 0, 0.01f);
}

} // namespace
