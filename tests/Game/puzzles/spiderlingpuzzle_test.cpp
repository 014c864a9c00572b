#include "Game/puzzles/spiderlingpuzzle.h"

#include "Game/puzzles/puzzletables.h"
#include "puzzleharness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr const char* galleryInteractions =
    "<interaction name=\"LoadGun\" type=\"click\" level=\"0\"><zone x=\"1100\" y=\"500\" width=\"100\" height=\"100\"/>"
    "</interaction>"
    "<interaction name=\"Puzzle\" type=\"custom\" level=\"1\"/>";

class SpiderlingPuzzleTest : public PuzzleHarness {
protected:
    void SetUp() override
    {
        for (const char* name : {"puzzle.background", "puzzle.reticle", "puzzle.shoticon", "puzzle.shoticonglow",
                                 "puzzle.line", "clouds", "spiderling_bits", "dust2", "lightray", "flare5"})
            AddTexture(name, 256, 256);
        AddTexture("puzzle.spiderling", 1000, 400);
        for (const char* name : {"sfx.spiderling_aggro", "sfx.gunfire", "sfx.gunreload", "sfx.spiderlingpop",
                                 "sfx.puzzle_solved"})
            AddSound(name, 0.1);
        DefineStringVar(u"Hint_Reloading", u"Reloading");
        DefineStringVar(u"Hint_NextRound", u"Next round");
        LoadPuzzle(u"puzzle_spiderlings", "Game/Puzzle/Spiderlings", galleryInteractions);
    }

    SpiderlingPuzzle& Gallery() { return *Puzzle<SpiderlingPuzzle>(); }
    SpiderlingPuzzleItem& Spiderling(int i) { return Gallery().spiderlings[i]; }

    // The gun loaded and the first round hanging.
    void Aiming()
    {
        EnterPuzzle();
        Complete(u"LoadGun");
        Wait(0.1f);
        ASSERT_EQ(Gallery().state, 2);
        ASSERT_EQ(Gallery().shotsLeft, 3);
    }
    // The spiderling hangs still at (x, y), dropped in; the others of the round far off
    // in the corner.
    void HangStill(int i, float x, float y)
    {
        SpiderlingPuzzleItem& s = Spiderling(i);
        s.state = SpiderlingPuzzleItem::alive;
        s.timer = 10;
        s.hangPoint = {x, -512};
        s.restLength = y + 512;
        s.bobReach = 0;
        s.swingReach = 0;
    }
    void OnlyThese(std::initializer_list<std::pair<float, float>> places)
    {
        for (int i = 0; i < 4; ++i)
            HangStill(i, 60, 60);
        int i = 0;
        for (const auto& [x, y] : places)
            HangStill(i++, x, y);
        Wait(frameSeconds);
    }
    int CountIn(std::int32_t state)
    {
        int n = 0;
        for (int i = 0; i < SpiderlingPuzzle::spiderlingCount; ++i)
            n += Spiderling(i).state == state ? 1 : 0;
        return n;
    }
};

TEST_F(SpiderlingPuzzleTest, CreateFillsTheRoundTablesAndTheFirstRoundDropsInAtOnce)
{
    EnterPuzzle();
    std::vector<int> counts;
    for (const auto& table : puzzleTables.spiderlingTargets)
        counts.push_back(table.count);
    EXPECT_EQ(counts, (std::vector<int>{4, 6, 6, 7, 0}));
    EXPECT_FLOAT_EQ(puzzleTables.spiderlingTargets[3][6].values[5], -1.256637f);
    EXPECT_EQ(CountIn(SpiderlingPuzzleItem::alive), 4);
    Wait(0.5f);
    EXPECT_EQ(Gallery().state, 0) << "waits for the gun";
    Click(640, 300);
    EXPECT_EQ(Started("sfx.gunfire"), 0);
}

TEST_F(SpiderlingPuzzleTest, AShotHitsEverySpiderlingWithinAHundredPixels)
{
    struct Case {
        float x, y;
        bool hit;
    };
    const Case cases[] = {{640, 300, true}, {640.1f, 300, false}, {600, 220, true}, {600.1f, 220, false}};
    for (const Case& c : cases) {
        Aiming();
        OnlyThese({{c.x, c.y}});
        Click(540, 300);
        EXPECT_EQ(Spiderling(0).state, c.hit ? SpiderlingPuzzleItem::hit : SpiderlingPuzzleItem::alive) << c.x << ", " << c.y;
        EXPECT_EQ(Gallery().missPuff.IsActive(), !c.hit);
        EXPECT_EQ(Gallery().shotsLeft, 2) << "a miss costs a shot too";
        host.SceneExit();
    }
}

// Hung from 512 px above the screen to rest at y 300: the thread runs out over 4 s,
// fast at first.
TEST_F(SpiderlingPuzzleTest, ASpiderlingDropsInOverFourSeconds)
{
    Aiming();
    OnlyThese({{640, 300}});
    const struct {
        float seconds;
        float drop; // of the rest length
    } cases[] = {{1, 0.4375f}, {2, 0.75f}, {4, 1}, {6, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        Spiderling(0).timer = c.seconds - frameSeconds;
        Wait(frameSeconds);
        EXPECT_NEAR(Spiderling(0).body.y, -512 + 812 * c.drop, 0.1f);
    }
}

TEST_F(SpiderlingPuzzleTest, OneShotBurstsSeveralWithOneReportEach)
{
    Aiming();
    OnlyThese({{500, 300}, {560, 320}, {900, 300}});
    const int before = Started("sfx.gunfire");
    Click(530, 310);
    EXPECT_EQ(CountIn(SpiderlingPuzzleItem::hit), 2);
    EXPECT_EQ(Started("sfx.gunfire"), before + 2);
    EXPECT_TRUE(Spiderling(0).burst.IsActive());
}

TEST_F(SpiderlingPuzzleTest, NothingFiresOnThePanelBand)
{
    Aiming();
    OnlyThese({{640, 560}});
    Click(640, 624);
    EXPECT_EQ(Gallery().shotsLeft, 3);
    EXPECT_EQ(Spiderling(0).state, SpiderlingPuzzleItem::alive);
    Wait(0.2f);
    EXPECT_FLOAT_EQ(Gallery().reticle.GetAlpha(0), 0) << "the reticle fades there";
}

TEST_F(SpiderlingPuzzleTest, TheLastShotReloadsOnceTheBurstsEndAndTheShotOnesDropInAgain)
{
    Aiming();
    OnlyThese({{300, 300}, {640, 300}, {980, 300}, {640, 520}});
    Click(300, 300);
    Click(640, 300);
    Click(980, 300);
    EXPECT_EQ(Gallery().shotsLeft, 0);
    EXPECT_EQ(Gallery().state, 2) << "the bursts run";
    Wait(0.5f);
    ASSERT_EQ(Gallery().state, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Spiderling(i).state, SpiderlingPuzzleItem::alive);
        EXPECT_LE(Spiderling(i).timer, -0.4f + 0.05f);
        EXPECT_GE(Spiderling(i).timer, -2.0f);
    }
    Click(640, 520);
    EXPECT_EQ(Spiderling(3).state, SpiderlingPuzzleItem::alive) << "no shot while reloading";
    const int reloads = Started("sfx.gunreload");
    Wait(1.05f);
    EXPECT_EQ(Gallery().shotsLeft, 1);
    Wait(1);
    EXPECT_EQ(Gallery().shotsLeft, 2);
    Wait(1);
    EXPECT_EQ(Gallery().state, 2);
    EXPECT_EQ(Gallery().shotsLeft, 3);
    EXPECT_EQ(Started("sfx.gunreload"), reloads + 3);
}

// Each round's spiderlings, once dropped in, are gathered still round one point, and the
// harness fires there as soon as a shot is ready: one shot clears a round.
TEST_F(SpiderlingPuzzleTest, ClearingTheFourRoundsSolvesIt)
{
    Aiming();
    std::vector<int> rounds;
    int lastRound = -1;
    for (int frame = 0; frame < 60 * 60 && Gallery().state < 4; ++frame) {
        if (Gallery().currentRound != lastRound && CountIn(SpiderlingPuzzleItem::alive) > 0) {
            lastRound = Gallery().currentRound;
            rounds.push_back(CountIn(SpiderlingPuzzleItem::alive));
        }
        bool dropped = CountIn(SpiderlingPuzzleItem::alive) > 0;
        for (int i = 0; i < SpiderlingPuzzle::spiderlingCount; ++i)
            if (Spiderling(i).state == SpiderlingPuzzleItem::alive) {
                dropped = dropped && Spiderling(i).timer > 4;
                HangStill(i, 600 + 10.0f * static_cast<float>(i), 300);
            }
        if (Gallery().state == 2 && Gallery().shotsLeft > 0 && dropped)
            Click(670, 300);
        else
            Wait(frameSeconds);
    }
    EXPECT_EQ(rounds, (std::vector<int>{4, 6, 6, 7}));
    ASSERT_GE(Gallery().state, 4) << "round " << Gallery().currentRound << " alive " << CountIn(0) << " hit " << CountIn(1) << " shots " << Gallery().shotsLeft;
    Wait(frameSeconds);
    EXPECT_EQ(Gallery().state, 5);
    EXPECT_TRUE(Gallery().WasSolvedByPlay());
    EXPECT_EQ(CountIn(SpiderlingPuzzleItem::alive), 0);
    EXPECT_TRUE(Interaction(u"puzzle_spiderlings", u"Puzzle").done);
    EXPECT_FALSE(host.panel.IsSkipMeterActive());
    Wait(1.05f);
    EXPECT_EQ(Gallery().state, 10);
}

TEST_F(SpiderlingPuzzleTest, SkipBeforeTheGunIsLoadedPopsThemAll)
{
    EnterPuzzle();
    Wait(1);
    Gallery().Skip();
    Wait(frameSeconds);
    EXPECT_EQ(Gallery().state, 5);
    EXPECT_EQ(CountIn(SpiderlingPuzzleItem::alive), 0);
    EXPECT_EQ(CountIn(SpiderlingPuzzleItem::hit), 4);
    EXPECT_FALSE(Gallery().WasSolvedByPlay());
    EXPECT_TRUE(Interaction(u"puzzle_spiderlings", u"Puzzle").done);
}

} // namespace
