#include "Game/battles/spiderbattle.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/battles/support/spiderbattlefixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class SpiderBattleTest : public SpiderBattleFixture {
protected:
    SpiderBattleTest() { LoadBattle(); }

    void Load() { battle.Load(WideString(u"throne_spider"), nullptr); }
    bool Done(const char16_t* interaction) { return Interaction(u"throne_spider", interaction).done; }
};

TEST_F(SpiderBattleTest, AScriptedFightRunsFromTheZoneToTheSpidersDeath)
{
    Load();
    ASSERT_EQ(battle.state, SpiderBattle::stateArmed);
    Frame(600, 200, true);
    ASSERT_EQ(battle.state, SpiderBattle::stateViewOpen);
    int frames = 1;
    while (battle.zoomSprite.GetAlpha(0) < 1 && frames < 60) {
        Frame(600, 200);
        ++frames;
    }
    EXPECT_NEAR(frames, 18, 1) << "the view opens in 0.3 s";

    EXPECT_GT(battle.UseItem(Gem(600, 200)), dropNotTaken);
    ASSERT_TRUE(Done(u"DropSword"));
    Frame(600, 200);
    ASSERT_EQ(battle.state, SpiderBattle::stateDescent);
    EXPECT_EQ(Heard(u"VO_Spider_Start"), 1);
    frames = 0;
    std::int32_t smoke = 0;
    while (battle.state == SpiderBattle::stateDescent && frames < 600) {
        Frame(0, 0);
        smoke = std::max(smoke, battle.effectEmitter.GetGroupParticleCount(0));
        ++frames;
    }
    EXPECT_NEAR(frames, 379, 2) << "the descent takes 6.3 s";
    EXPECT_EQ(smoke, 60) << "the landing raises its smoke once";
    EXPECT_FLOAT_EQ(battle.spider.offset.y, 0);

    step = 0.05f; // the rounds in longer frames
    std::vector<std::int32_t> rounds;
    std::vector<std::vector<std::uint8_t>> saves;
    std::vector<float> strikesAt; // the body's left edge at each strike
    float landed = -1;
    float battleDone = -1;
    float now = 0;
    std::int32_t previous = battle.state;
    while (battle.IsActive() && now < 120) {
        const std::int32_t s = battle.state;
        if (s == SpiderBattle::stateRound && previous != SpiderBattle::stateRound
            && previous != SpiderBattle::stateAfterSlash && previous != SpiderBattle::stateAfterLeap)
            rounds.push_back(Running());
        previous = s;
        if (s == SpiderBattle::stateStrike && battle.timer > 0.4f) {
            Vector3 body;
            battle.spider.GetBodyPosition(&body);
            strikesAt.push_back(body.x);
            const Vector3 head = HeadCentre();
            Frame(head.x, head.y, true);
        } else if (s == SpiderBattle::stateRound) {
            ASSERT_TRUE(SlashOne());
        } else if (s == SpiderBattle::stateRope) {
            const Vector3 rope = RopeCentre(battle.ropesCut);
            Frame(rope.x, rope.y, true);
            saves.push_back(SavedBytes());
        } else {
            Frame(0, 0);
        }
        now += step;
        if (battle.state == SpiderBattle::stateAfterStrike && battle.ropesCut == 4 && landed < 0)
            landed = now;
        if (battleDone < 0 && Done(u"Battle"))
            battleDone = now;
    }
    EXPECT_EQ(rounds, (std::vector<std::int32_t>{3, 4, 5, 6, 7}));
    EXPECT_EQ(saves, (std::vector<std::vector<std::uint8_t>>{{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}, {4, 0, 0, 0}}));
    EXPECT_EQ(strikesAt, (std::vector<float>{256, 256, 512, 256, 512, 256})) << "right, left, right, left";
    EXPECT_EQ(battle.hits, 6);
    EXPECT_EQ(Heard(u"VO_Spider_Death"), 1);
    EXPECT_EQ(Heard(u"VO_Spider_Hit"), 5);
    EXPECT_FLOAT_EQ(battle.splatterShader.size.min, 2.4f);
    EXPECT_FLOAT_EQ(battle.splatterShader.size.max, 3);
    EXPECT_EQ(battle.swordSprite.GetAlpha(0), 0);
    ASSERT_GT(landed, 0);
    EXPECT_NEAR(battleDone - landed, 1.2f, step) << "\"Battle\" 1.2 s after the killing strike lands";
    EXPECT_TRUE(IsFlagSet(u"GiantSpiderDefeated"));
    EXPECT_FALSE(battle.IsActive()) << "stopped once the effects died away";
    EXPECT_EQ(battle.effectEmitter.GetParticleCount(), 0);
}

TEST_F(SpiderBattleTest, ABattleCannotBeLostToLeapingSpiderlings)
{
    LoadWithBytes({1, 0, 0, 0});
    ASSERT_EQ(battle.state, SpiderBattle::stateRound);
    Wait(0.1f);
    // The first spiderling reaches the end of its thread at once.
    SpiderBattleItemA& first = battle.groups[0];
    first.spiderling.Start(0, 10, 0.01f, 0);
    const std::int32_t before = Running();
    Frame(0, 0);
    Frame(0, 0);
    ASSERT_EQ(battle.state, SpiderBattle::stateLeap);
    EXPECT_TRUE(first.attack.IsActive());
    EXPECT_EQ(Running(), before) << "a replacement is sent";
    EXPECT_EQ(Heard(u"VO_Spider_Laugh"), 1);

    // Another at its end waits while the attack runs (the threads stand still meanwhile).
    SpiderBattleItemA& second = battle.groups[1];
    second.spiderling.state = 0;
    Frame(0, 0);
    Frame(0, 0);
    EXPECT_FALSE(second.attack.IsActive());
    EXPECT_TRUE(second.spiderling.IsActive());

    float t = 0;
    while (first.attack.IsActive() && t < 10) {
        Frame(0, 0);
        t += frameSeconds;
    }
    Frame(0, 0);
    EXPECT_TRUE(second.attack.IsActive()) << "leaps once the first attack is over";
    ASSERT_TRUE(WaitForState(SpiderBattle::stateRound, 10));
    EXPECT_EQ(battle.ropesCut, 1);
}

TEST_F(SpiderBattleTest, TwoSpiderlingsUnderOnePressAreBothSlashedAndTheLaterPops)
{
    LoadWithBytes({1, 0, 0, 0});
    Wait(0.1f);
    for (std::int32_t i : {1, 3}) {
        battle.groups[i].spiderling.anchor = Vector3{700, 300, 20000};
        battle.groups[i].spiderling.Start(0, 600, 10, 5);
    }
    Frame(0, 0);
    Frame(700, 300, true);
    ASSERT_EQ(battle.state, SpiderBattle::stateSlash);
    EXPECT_EQ(battle.slashedGroup, 3);
    Wait(0.5f);
    EXPECT_TRUE(battle.groups[3].pop.IsActive());
    EXPECT_FALSE(battle.groups[1].pop.IsActive());
    EXPECT_FALSE(battle.groups[3].spiderling.IsActive());
}

TEST_F(SpiderBattleTest, ResumesFromTheSavedRopesAndTheFlags)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool dropped;
        bool defeated;
        std::int32_t state;
        std::int32_t hits;
        std::int32_t spiderlings;
    };
    const Case cases[] = {
        {"nothing yet", {}, false, false, SpiderBattle::stateArmed, 0, 0},
        {"the sword dropped", {}, true, false, SpiderBattle::stateStrike, 0, 0},
        {"two ropes cut", {2, 0, 0, 0}, true, false, SpiderBattle::stateRound, 3, 5},
        {"one byte of three", {3}, true, false, SpiderBattle::stateRound, 4, 6},
        {"extra bytes ignored", {1, 0, 0, 0, 9, 9}, true, false, SpiderBattle::stateRound, 2, 4},
        {"a damaged nine held to four", {9, 0, 0, 0}, true, false, SpiderBattle::stateRound, 5, 7},
        {"a damaged minus one held to none", {0xFF, 0xFF, 0xFF, 0xFF}, false, false, SpiderBattle::stateArmed, 0, 0},
        {"defeated", {4, 0, 0, 0}, true, true, SpiderBattle::stateWon, 5, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadBattle();
        SetFlag(u"ExcaliburDropped", c.dropped);
        SetFlag(u"GiantSpiderDefeated", c.defeated);
        LoadWithBytes(c.bytes);
        EXPECT_EQ(battle.state, c.state);
        EXPECT_EQ(battle.hits, c.hits);
        EXPECT_EQ(battle.spider.IsActive() ? battle.spider.CountOpenWounds() : 0, c.hits);
        EXPECT_EQ(Running(), c.spiderlings);
        for (std::int32_t i = 0; i < SpiderBattle::ropeCount; ++i)
            EXPECT_EQ(battle.ropes[i].image.GetAlpha(0), i < battle.ropesCut ? 0 : 1) << "rope " << i;
        if (c.spiderlings > 0) {
            EXPECT_FLOAT_EQ(battle.groups[0].spiderling.timer, -0.5f) << "the first after 0.5 s";
            EXPECT_EQ(battle.reactionState, 4) << "the spider jumps to its side";
        }
    }
}

// A rope without a mask does not sparkle and is cut on its picture's rectangle.
TEST_F(SpiderBattleTest, AfterTwoRopesTheNextStrikeExposesTheThird)
{
    for (bool masked : {true, false}) {
        SCOPED_TRACE(masked);
        LoadBattle();
        SetFlag(u"ExcaliburDropped");
        LoadWithBytes({2, 0, 0, 0});
        ASSERT_TRUE(battle.spider.mirrored);
        if (!masked)
            battle.ropes[2].mask = nullptr;
        float t = 0;
        while (battle.state == SpiderBattle::stateRound || battle.state == SpiderBattle::stateSlash
               || battle.state == SpiderBattle::stateAfterSlash) {
            if (battle.state == SpiderBattle::stateRound)
                ASSERT_TRUE(SlashOne());
            else
                Frame(0, 0);
            t += step;
            ASSERT_LT(t, 30);
        }
        ASSERT_EQ(battle.state, SpiderBattle::stateStrike);
        Vector3 body;
        battle.spider.GetBodyPosition(&body);
        EXPECT_EQ(body.x, 256) << "jumped left";
        Wait(0.5f);
        const Vector3 head = HeadCentre();
        Frame(head.x, head.y, true);
        ASSERT_TRUE(WaitForState(SpiderBattle::stateRope, 3));
        EXPECT_EQ(battle.ropeEmitter.CountSources(2), masked ? 1 : 0) << "rope 3 sparkles";
        EXPECT_EQ(battle.ropeEmitter.GetSourceCount(), masked ? 1 : 0);

        const Vector3 image{643 + 120, 370, 0}; // the picture's pivot
        const Vector3 mask = RopeCentre(2);
        Frame(masked ? mask.x : image.x, masked ? mask.y : image.y, true);
        EXPECT_EQ(battle.state, SpiderBattle::stateRopeCut);
        EXPECT_EQ(battle.ropesCut, 3);
        EXPECT_EQ(SavedBytes(), (std::vector<std::uint8_t>{3, 0, 0, 0}));
    }
}

TEST_F(SpiderBattleTest, ACompleteSceneLeavesTheBattleIdle)
{
    state.InteractionComplete(WideString(u"throne_spider"), WideString(u"DropSword"));
    state.InteractionComplete(WideString(u"throne_spider"), WideString(u"Battle"));
    ASSERT_TRUE(state.FindScene(WideString(u"throne_spider"))->complete);
    LoadWithBytes({4, 0, 0, 0});
    EXPECT_FALSE(battle.IsActive());
    Frame(600, 200, true);
    EXPECT_FALSE(battle.IsActive());
    EXPECT_EQ(battle.UseItem(Gem(600, 200)), dropNotTaken);
}

TEST_F(SpiderBattleTest, TheSavedBytesSurviveTheProfileSave)
{
    Load();
    battle.ropesCut = 3;
    battle.SaveProgress();
    SaveAndReloadPlayers();
    EXPECT_EQ(SavedBytes(), (std::vector<std::uint8_t>{3, 0, 0, 0}));
    Load();
    EXPECT_EQ(battle.ropesCut, 3);
}

TEST_F(SpiderBattleTest, ItemsOpenTheViewOnTheZoneAndGoToTheDropInIt)
{
    Load();
    EXPECT_FALSE(battle.CanUseItem(Gem(600, 200)));
    EXPECT_EQ(battle.UseItem(Gem(100, 600)), dropNotTaken) << "off the zone";
    EXPECT_EQ(battle.state, SpiderBattle::stateArmed);
    EXPECT_EQ(battle.UseItem(Gem(600, 200)), dropKeptInHand) << "any item opens the view";
    EXPECT_EQ(battle.state, SpiderBattle::stateViewOpen);
    EXPECT_FALSE(Done(u"DropSword"));

    EXPECT_TRUE(battle.CanUseItem(Gem(600, 200)));
    EXPECT_EQ(battle.UseItem(Gem(600, 200)), Interaction(u"throne_spider", u"DropSword").release ? dropAccepted
                                                                                                   : dropKeptInHand);
    EXPECT_TRUE(Done(u"DropSword"));
    Frame(0, 0);
    ASSERT_EQ(battle.state, SpiderBattle::stateDescent);
    EXPECT_FALSE(battle.CanUseItem(Gem(600, 200)));
    EXPECT_EQ(battle.UseItem(Gem(600, 200)), dropNotTaken);

    LoadBattle(true);
    Load();
    EXPECT_FALSE(battle.CanUseItem(Gem(600, 200)));
    EXPECT_EQ(battle.UseItem(Gem(600, 200)), dropNotTaken) << "a locked scene";
    Frame(600, 200, true);
    EXPECT_EQ(battle.state, SpiderBattle::stateArmed);
}

TEST_F(SpiderBattleTest, ThePressInTheBottomStripClosesTheView)
{
    Load();
    Frame(600, 200, true);
    Wait(0.4f);
    Frame(600, 700, true);
    ASSERT_EQ(battle.state, SpiderBattle::stateViewClosing);
    EXPECT_EQ(mouse.RequestedCursor(), SpiderBattle::cursorLeave);
    ASSERT_TRUE(WaitForState(SpiderBattle::stateArmed, 0.35f));
    EXPECT_EQ(battle.zoomSprite.GetAlpha(0), 0);
}

TEST_F(SpiderBattleTest, AnOpenOverlayStopsTheClockAndItsClosingTakesTheInputAtOnce)
{
    SetFlag(u"ExcaliburDropped");
    Load();
    Wait(0.5f);
    ASSERT_TRUE(battle.info.IsActive());
    battle.info.Open();
    Frame(0, 0);
    const float timer = battle.timer;
    const float clock = battle.clock;
    Wait(1);
    EXPECT_EQ(battle.timer, timer);
    EXPECT_EQ(battle.clock, clock);

    const Vector3 head = HeadCentre();
    Frame(head.x, head.y, true); // closes the overlay; nothing is struck
    ASSERT_EQ(battle.info.state, PuzzleInfo::stateClosing);
    int frames = 0;
    while (battle.info.IsOpen() && frames < 30) {
        Frame(head.x, head.y);
        ++frames;
    }
    EXPECT_TRUE(battle.headHighlight.IsActive()) << "the head is pointed at in the frame the overlay closes";
    EXPECT_EQ(battle.state, SpiderBattle::stateStrike);
}

} // namespace

namespace {

// Where the frame loop's transforms draw a virtual point on a 1280 x 768 display.
Vector3 DisplayPoint(const Matrix4 transforms[3], Vector3 p)
{
    for (int i = 0; i < 3; ++i)
        transforms[i].TransformPoint(p);
    return Vector3{(p.x + 1) / 2 * 1280, (1 - p.y) / 2 * 768, 0};
}

TEST_F(SpiderBattleTest, APressOnTheHeadDrawnUnderTheZoomLandsInTheHeadBox)
{
    SetFlag(u"ExcaliburDropped");
    Load();
    Wait(0.5f);
    ASSERT_EQ(battle.state, SpiderBattle::stateStrike);
    ASSERT_NEAR(battle.zoomFactor * battle.viewZoom, 0.6f, 1e-4f) << "the head is drawn at scale 1.6";
    const Matrix4 transforms[3] = {shader.GetTransform(0), shader.GetTransform(1), shader.GetTransform(2)};
    // Near the head box's top-left corner, away from the zoom's centre.
    const Vector3 centre = HeadCentre();
    const FRect box{centre.x - 105, centre.y - 100, 210, 200};
    const Vector3 point = centre + Vector3{-90, -85, 0};
    const Vector3 drawn = DisplayPoint(transforms, point);
    const Vector3 edge = DisplayPoint(transforms, point + Vector3{100, 0, 0});
    EXPECT_NEAR(edge.x - drawn.x, 160, 1) << "drawn at scale 1.6";
    EXPECT_FALSE(box.Contains(drawn.x, drawn.y)) << "the zoom moves it out of the box";

    const MouseMapping mapping = GameProcess::MapMouse(transforms, 1280, 768);
    const float x = (drawn.x + mapping.offsetX) * mapping.scaleX;
    const float y = (drawn.y + mapping.offsetY) * mapping.scaleY;
    EXPECT_TRUE(box.Contains(x, y)) << x << ", " << y;
    Frame(x, y, true);
    EXPECT_EQ(battle.state, SpiderBattle::stateStrikeLands);
}

} // namespace
