/*
 * Plays the spider battle as a player would, with presses and dropped items fed in through Frame
 * and UseItem, and checks states, saved bytes, voices, flags and the drawn picture. A battle is
 * entered fresh from its zone, or resumed from saved bytes and flags, which have to be in place
 * before the battle loads. From there it alternates between rounds of spiderlings, strikes on the
 * head and ropes to cut. The second fixture builds on the first with helpers that bring the battle
 * to a given stage. Tests with several cases call LoadBattle again so that each starts afresh.
 */
#include "Game/battles/spiderbattle.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/battles/support/screenview.h"
#include "Game/battles/support/spiderbattlefixture.h"
#include "Game/effects/support/particletravel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

class SpiderBattleTest : public SpiderBattleFixture {
protected:
    SpiderBattleTest() { LoadBattle(); }

    // Kept apart from the LoadBattle in the constructor, so that a test can set flags in between,
    // before the battle reads them.
    void Load() { battle.Load(WideString(u"throne_spider"), nullptr); }
    bool Done(const char16_t* interaction) { return Interaction(u"throne_spider", interaction).done; }
};

TEST_F(SpiderBattleTest, AScriptedFightRunsFromTheZoneToTheSpidersDeath)
{
    Load();
    ASSERT_EQ(battle.state, SpiderBattle::stateArmed);
    Frame(600, 200, true);
    ASSERT_EQ(battle.state, SpiderBattle::stateViewOpen);
    // Starts at 1 because the press's own frame already moved the view; 0.3 s at 60 frames a
    // second is 18.
    int frames = 1;
    while (battle.zoomSprite.GetAlpha(0) < 1 && frames < 60) {
        Frame(600, 200);
        ++frames;
    }
    EXPECT_NEAR(frames, 18, 1) << "the view opens in 0.3 s";

    // Either way of taking the item will do: whether it is accepted or stays in the hand depends
    // on the interaction's release setting.
    EXPECT_GT(battle.UseItem(Gem(600, 200)), dropNotTaken);
    ASSERT_TRUE(Done(u"DropSword"));
    Frame(600, 200);
    ASSERT_EQ(battle.state, SpiderBattle::stateDescent);
    EXPECT_EQ(Heard(u"VO_Spider_Start"), 1);
    frames = 0;
    std::int32_t smoke = 0;
    while (battle.state == SpiderBattle::stateDescent && frames < 600) {
        Frame(0, 0);
        // Particles die off during the descent, so the peak is kept. One burst gives 60; a second
        // one overlapping it would push the peak higher.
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
        // Slashes and leaps lead back into the same round, so coming from their after-states does
        // not count as a new one. Coming from any other state does, and the number of spiderlings
        // running is noted then.
        if (s == SpiderBattle::stateRound && previous != SpiderBattle::stateRound
            && previous != SpiderBattle::stateAfterSlash && previous != SpiderBattle::stateAfterLeap)
            rounds.push_back(Running());
        previous = s;
        // The press moves the battle out of this state, so each strike adds one body position. The
        // wait of 0.4 s gives the spider time in the state before it is struck.
        if (s == SpiderBattle::stateStrike && battle.timer > 0.4f) {
            Vector3 body;
            battle.spider.GetBodyPosition(&body);
            strikesAt.push_back(body.x);
            const Vector3 head = HeadCentre();
            Frame(head.x, head.y, true);
        } else if (s == SpiderBattle::stateRound) {
            ASSERT_TRUE(SlashOne());
        } else if (s == SpiderBattle::stateRope) {
            // The count of ropes cut is also the index of the next one: with 1 cut, rope 1, the
            // second, is due. The bytes are read right after the press, so the save must happen in
            // that same frame.
            const Vector3 rope = RopeCentre(battle.ropesCut);
            Frame(rope.x, rope.y, true);
            saves.push_back(SavedBytes());
        } else {
            Frame(0, 0);
        }
        now += step;
        // Four cut ropes mark the killing strike. Both times are taken at the end of a frame,
        // which is why the check below allows one step of difference.
        if (battle.state == SpiderBattle::stateAfterStrike && battle.ropesCut == 4 && landed < 0)
            landed = now;
        if (battleDone < 0 && Done(u"Battle"))
            battleDone = now;
    }
    // The first round follows the opening strike and has 3 spiderlings; each rope cut adds one to
    // the next round, so four ropes end at 7.
    EXPECT_EQ(rounds, (std::vector<std::int32_t>{3, 4, 5, 6, 7}));
    // The count is stored in four bytes, lowest first.
    EXPECT_EQ(saves, (std::vector<std::vector<std::uint8_t>>{{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}, {4, 0, 0, 0}}));
    // No rope is cut between the first two strikes, so the spider has not moved. After that each
    // cut sends it across: right to 512, left to 256, and so on.
    EXPECT_EQ(strikesAt, (std::vector<float>{256, 256, 512, 256, 512, 256})) << "right, left, right, left";
    EXPECT_EQ(battle.hits, 6);
    EXPECT_EQ(Heard(u"VO_Spider_Death"), 1);
    // Six strikes land: five hits, and the sixth is heard as the death instead.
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

// The whole fight as the player wins it: the view opened, the sword dropped, the descent,
// then each strike on the head, each spiderling slashed once it shows on the screen and
// each rope cut as it comes.
TEST_F(SpiderBattleTest, DrawsItsCourse)
{
    DrawCourse record(shader, "Game/battles/records/spiderbattle.draws", "SpiderBattle", 2);
    // The fixture keeps the address of a local, so the record must live until the last frame of
    // the test.
    course = &record;
    Load();
    record.Note("press on the zone at 600,200");
    Frame(600, 200, true);
    Wait(0.5f);
    record.Note("drop the gem at 600,200");
    ASSERT_GT(battle.UseItem(Gem(600, 200)), dropNotTaken);
    step = 0.05f;
    // The note goes in before the frame, so it stands ahead of the draws that the press causes.
    const auto press = [&](const char* what, const Vector3& at) {
        record.Note(std::string(what) + " at " + ScreenText(at));
        Frame(at.x, at.y, true);
    };
    // 2400 frames of 0.05 s are two minutes, the same limit as in the scripted fight above; a
    // battle that hangs fails the assertion after the loop.
    for (int i = 0; i < 2400 && battle.IsActive(); ++i) {
        Vector3 spiderling;
        if (battle.state == SpiderBattle::stateStrike && battle.timer > 0.4f) {
            press("strike the head", HeadCentre());
        } else if (battle.state == SpiderBattle::stateRound && FirstRunning(&spiderling) && spiderling.y > 0) {
            // The condition on y holds the press back while the spiderling is still above the top
            // edge; until then the frames pass with the pointer at the corner.
            press("slash a spiderling", spiderling);
        } else if (battle.state == SpiderBattle::stateRope) {
            press("cut the rope", RopeCentre(battle.ropesCut));
        } else {
            Frame(0, 0);
        }
    }
    ASSERT_FALSE(battle.IsActive());
    ASSERT_TRUE(Done(u"Battle"));
    record.Check();
}

// The view opened on the zone and left through the bottom strip before the sword is dropped.
TEST_F(SpiderBattleTest, DrawsTheViewOpenedAndLeft)
{
    DrawCourse record(shader, "Game/battles/records/spiderbattleview.draws", "SpiderBattle", 0.05f);
    course = &record;
    Load();
    record.Note("press on the zone at 600,200: the view opens");
    Frame(600, 200, true);
    Wait(0.4f);
    record.Note("press in the bottom strip at 600,700: the view closes");
    Frame(600, 700, true);
    ASSERT_TRUE(WaitForState(SpiderBattle::stateArmed, 0.35f));
    record.Note("armed again");
    Wait(0.1f);
    record.Check();
}

// A round after the first rope: a press beside every spiderling slashes none; the first
// spiderling, its thread cut short by the test, reaches its end and leaps at the player,
// the view zooms on it and shakes, the sword is knocked aside and a replacement descends;
// once the goo has run off the round goes on.
TEST_F(SpiderBattleTest, DrawsASpiderlingLeapingAtThePlayer)
{
    DrawCourse record(shader, "Game/battles/records/spiderbattleleap.draws", "SpiderBattle", 0.25f);
    step = 0.05f;
    SetFlag(u"ExcaliburDropped");
    LoadWithBytes({1, 0, 0, 0});
    Wait(0.5f);
    // Attached only now, so that the half second after the resume stays out of the record.
    course = &record;
    record.Note("round resumed after the first rope; a press at 100,600 beside every spiderling");
    // The press misses, so the state must still be the round: a miss costs nothing and starts no
    // slash.
    Frame(100, 600, true);
    ASSERT_EQ(battle.state, SpiderBattle::stateRound);
    Wait(0.2f);
    record.Note("the first spiderling at the end of its thread");
    battle.groups[0].spiderling.Start(0, 10, 0.01f, 0);
    ASSERT_TRUE(WaitForState(SpiderBattle::stateLeap, 0.2f));
    record.Note("it leaps: the view zooms on it, the sword is knocked");
    ASSERT_TRUE(WaitForState(SpiderBattle::stateAfterLeap, 1));
    record.Note("back from the leap while the goo runs off");
    ASSERT_TRUE(WaitForState(SpiderBattle::stateRound, 6));
    record.Note("the round goes on");
    Wait(0.5f);
    EXPECT_FALSE(battle.groups[0].attack.IsActive());
    record.Check();
}

TEST_F(SpiderBattleTest, ABattleCannotBeLostToLeapingSpiderlings)
{
    // One rope in the saved bytes is enough to resume in a round; this test does not set the flag
    // for the dropped sword.
    LoadWithBytes({1, 0, 0, 0});
    ASSERT_EQ(battle.state, SpiderBattle::stateRound);
    Wait(0.1f);
    // The first spiderling reaches the end of its thread at once.
    SpiderBattleItemA& first = battle.groups[0];
    first.spiderling.Start(0, 10, 0.01f, 0);
    // Counted with the doomed spiderling still running. When it leaps it drops out of the count
    // and the replacement comes in, so the number stays the same.
    const std::int32_t before = Running();
    Frame(0, 0);
    Frame(0, 0);
    ASSERT_EQ(battle.state, SpiderBattle::stateLeap);
    EXPECT_TRUE(first.attack.IsActive());
    EXPECT_EQ(Running(), before) << "a replacement is sent";
    EXPECT_EQ(Heard(u"VO_Spider_Laugh"), 1);

    // Another at its end waits while the attack runs (the threads stand still meanwhile).
    SpiderBattleItemA& second = battle.groups[1];
    // Written directly because a thread would not run out while the attack holds the others still.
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
    // The waiting spiderling gets its turn in a frame after the first attack has ended, so one
    // more is run before looking.
    Frame(0, 0);
    EXPECT_TRUE(second.attack.IsActive()) << "leaps once the first attack is over";
    ASSERT_TRUE(WaitForState(SpiderBattle::stateRound, 10));
    // A leap delays the player but takes back no progress: the rope cut before it stays cut.
    EXPECT_EQ(battle.ropesCut, 1);
}

TEST_F(SpiderBattleTest, TwoSpiderlingsUnderOnePressAreBothSlashedAndTheLaterPops)
{
    LoadWithBytes({1, 0, 0, 0});
    Wait(0.1f);
    // Both get the same anchor and the same thread, so one press covers them. The higher index, 3,
    // is the one remembered in slashedGroup, and its pop is the one that plays.
    for (std::int32_t i : {1, 3}) {
        battle.groups[i].spiderling.anchor = Vector3{700, 300, 20000};
        battle.groups[i].spiderling.Start(0, 600, 10, 5);
    }
    // Lets the moved spiderlings take their new places before the press is tested against them.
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
        // One more than the ropes cut, as the opening strike cuts none: two ropes mean 3 hits.
        // With no rope cut it is 0.
        std::int32_t hits;
        // Three more than the ropes cut, for a resume with at least one rope: two ropes mean 5.
        std::int32_t spiderlings;
        bool mirrored; // the spider faces the other way after an even count of ropes
    };
    // Odd saves still give a usable count. A single byte 3 reads as 3, so 4 hits and 6
    // spiderlings; 9 is held to 4, so 5 and 7; four bytes of 0xFF make -1, which is held to 0 and
    // leaves the battle armed.
    const Case cases[] = {
        {"nothing yet", {}, false, false, SpiderBattle::stateArmed, 0, 0, false},
        {"the sword dropped", {}, true, false, SpiderBattle::stateStrike, 0, 0, true},
        {"two ropes cut", {2, 0, 0, 0}, true, false, SpiderBattle::stateRound, 3, 5, true},
        {"one byte of three", {3}, true, false, SpiderBattle::stateRound, 4, 6, false},
        {"extra bytes ignored", {1, 0, 0, 0, 9, 9}, true, false, SpiderBattle::stateRound, 2, 4, false},
        {"a damaged nine held to four", {9, 0, 0, 0}, true, false, SpiderBattle::stateRound, 5, 7, true},
        {"a damaged minus one held to none", {0xFF, 0xFF, 0xFF, 0xFF}, false, false, SpiderBattle::stateArmed, 0, 0,
         false},
        {"defeated", {4, 0, 0, 0}, true, true, SpiderBattle::stateWon, 5, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadBattle();
        // Both flags are written in each case, true or false, so none is left over from the case
        // before.
        SetFlag(u"ExcaliburDropped", c.dropped);
        SetFlag(u"GiantSpiderDefeated", c.defeated);
        LoadWithBytes(c.bytes);
        EXPECT_EQ(battle.state, c.state);
        EXPECT_EQ(battle.hits, c.hits);
        // The wounds are asked for only while the spider is active; otherwise 0 stands in, which
        // is what the armed cases expect.
        EXPECT_EQ(battle.spider.IsActive() ? battle.spider.CountOpenWounds() : 0, c.hits);
        EXPECT_EQ(Running(), c.spiderlings);
        EXPECT_EQ(battle.spider.IsActive() && battle.spider.mirrored, c.mirrored);
        // Ropes go in order from the first, so with two cut, ropes 0 and 1 are hidden and 2 and 3
        // are shown.
        for (std::int32_t i = 0; i < SpiderBattle::ropeCount; ++i)
            EXPECT_EQ(battle.ropes[i].image.GetAlpha(0), i < battle.ropesCut ? 0 : 1) << "rope " << i;
        if (c.spiderlings > 0) {
            // A negative timer is a delay still to run, so the first spiderling has not started
            // down its thread yet.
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
        // Taken away after the load, which is when the ropes have been set up.
        if (!masked)
            battle.ropes[2].mask = nullptr;
        float t = 0;
        // The round, the slash and its aftermath alternate until the last spiderling is gone. A
        // press is made only in the round itself, and the 30 s limit catches a round that does not
        // end.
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
        // The emitter's group has the rope's index, so group 2 belongs to the third rope. The
        // total on the next line shows that no other rope sparkles.
        EXPECT_EQ(battle.ropeEmitter.CountSources(2), masked ? 1 : 0) << "rope 3 sparkles";
        EXPECT_EQ(battle.ropeEmitter.GetSourceCount(), masked ? 1 : 0);

        const Vector3 image{643 + 120, 370, 0}; // the picture's pivot
        const Vector3 mask = RopeCentre(2);
        // With a mask the press has to be on the mask's own centre; without one, a point on the
        // picture, here 763, 370, must be enough.
        Frame(masked ? mask.x : image.x, masked ? mask.y : image.y, true);
        EXPECT_EQ(battle.state, SpiderBattle::stateRopeCut);
        EXPECT_EQ(battle.ropesCut, 3);
        // Saved at the moment of the cut, while the battle is still in stateRopeCut, so leaving
        // during what follows does not lose the rope.
        EXPECT_EQ(SavedBytes(), (std::vector<std::uint8_t>{3, 0, 0, 0}));
    }
}

TEST_F(SpiderBattleTest, ACompleteSceneLeavesTheBattleIdle)
{
    state.InteractionComplete(WideString(u"throne_spider"), WideString(u"DropSword"));
    state.InteractionComplete(WideString(u"throne_spider"), WideString(u"Battle"));
    // The two interactions together complete the scene. That outranks the saved bytes: four ropes
    // would otherwise resume the battle.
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
    // Set by hand in place of a fight; the point is the way through SaveProgress, the players'
    // save and the next load.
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
    // False although the same item opens the view three lines on: CanUseItem speaks for the drop
    // in the open view, not for the opening press.
    EXPECT_FALSE(battle.CanUseItem(Gem(600, 200)));
    EXPECT_EQ(battle.UseItem(Gem(100, 600)), dropNotTaken) << "off the zone";
    EXPECT_EQ(battle.state, SpiderBattle::stateArmed);
    EXPECT_EQ(battle.UseItem(Gem(600, 200)), dropKeptInHand) << "any item opens the view";
    EXPECT_EQ(battle.state, SpiderBattle::stateViewOpen);
    EXPECT_FALSE(Done(u"DropSword"));

    EXPECT_TRUE(battle.CanUseItem(Gem(600, 200)));
    // The expected answer is read from the interaction's own setting, so the test holds whether
    // the scene takes the item or leaves it in the hand.
    EXPECT_EQ(battle.UseItem(Gem(600, 200)), Interaction(u"throne_spider", u"DropSword").release ? dropAccepted
                                                                                                   : dropKeptInHand);
    EXPECT_TRUE(Done(u"DropSword"));
    Frame(0, 0);
    ASSERT_EQ(battle.state, SpiderBattle::stateDescent);
    EXPECT_FALSE(battle.CanUseItem(Gem(600, 200)));
    EXPECT_EQ(battle.UseItem(Gem(600, 200)), dropNotTaken);

    // In a locked scene the same place takes neither an item nor, further down, a press, and the
    // battle stays armed.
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
    // The leave cursor is still asked for in the frame of the press, when the state has already
    // gone to closing.
    EXPECT_EQ(mouse.RequestedCursor(), SpiderBattle::cursorLeave);
    ASSERT_TRUE(WaitForState(SpiderBattle::stateArmed, 0.35f));
    EXPECT_EQ(battle.zoomSprite.GetAlpha(0), 0);
}

TEST_F(SpiderBattleTest, AnOpenOverlayStopsTheClockAndItsClosingTakesTheInputAtOnce)
{
    // With the flag set and no rope saved, the battle resumes at the strike, where the head can be
    // pointed at.
    SetFlag(u"ExcaliburDropped");
    Load();
    Wait(0.5f);
    ASSERT_TRUE(battle.info.IsActive());
    battle.info.Open();
    Frame(0, 0);
    // Read after a frame with the overlay open, so both must stay exactly the same through the
    // second that follows.
    const float timer = battle.timer;
    const float clock = battle.clock;
    Wait(1);
    EXPECT_EQ(battle.timer, timer);
    EXPECT_EQ(battle.clock, clock);

    const Vector3 head = HeadCentre();
    Frame(head.x, head.y, true); // closes the overlay; nothing is struck
    ASSERT_EQ(battle.info.state, PuzzleInfo::stateClosing);
    int frames = 0;
    // The pointer rests on the head without pressing. The loop stops right after the frame in
    // which the overlay shuts, so the highlight has had no extra frame to come on.
    while (battle.info.IsOpen() && frames < 30) {
        Frame(head.x, head.y);
        ++frames;
    }
    EXPECT_TRUE(battle.headHighlight.IsActive()) << "the head is pointed at in the frame the overlay closes";
    EXPECT_EQ(battle.state, SpiderBattle::stateStrike);
}

} // namespace

namespace {

TEST_F(SpiderBattleTest, APressOnTheHeadDrawnUnderTheZoomLandsInTheHeadBox)
{
    SetFlag(u"ExcaliburDropped");
    Load();
    Wait(0.5f);
    ASSERT_EQ(battle.state, SpiderBattle::stateStrike);
    // The scale is 1 plus this product, so 0.6 gives the 1.6 that the drawn distances are checked
    // against.
    ASSERT_NEAR(battle.zoomFactor * battle.viewZoom, 0.6f, 1e-4f) << "the head is drawn at scale 1.6";
    // Copied now, before another frame can change them, because drawing and mouse mapping must be
    // compared under the same transforms.
    const Matrix4 transforms[3] = {shader.GetTransform(0), shader.GetTransform(1), shader.GetTransform(2)};
    // Near the head box's top-left corner, away from the zoom's centre.
    const Vector3 centre = HeadCentre();
    const FRect box{centre.x - 105, centre.y - 100, 210, 200};
    // 15 units inside the left and top edges of the box: far enough from the zoom's centre for the
    // scale to carry the drawn point outside.
    const Vector3 point = centre + Vector3{-90, -85, 0};
    const Vector3 drawn = DisplayPoint(transforms, point);
    const Vector3 edge = DisplayPoint(transforms, point + Vector3{100, 0, 0});
    EXPECT_NEAR(edge.x - drawn.x, 160, 1) << "drawn at scale 1.6";
    EXPECT_FALSE(box.Contains(drawn.x, drawn.y)) << "the zoom moves it out of the box";

    const MouseMapping mapping = GameProcess::MapMouse(transforms, 1280, 768);
    // The offset is added before scaling. This undoes the zoom, so a press where the player sees
    // the head's corner comes back into the unzoomed box; without the mapping, the drawn point
    // would miss it.
    const float x = (drawn.x + mapping.offsetX) * mapping.scaleX;
    const float y = (drawn.y + mapping.offsetY) * mapping.scaleY;
    EXPECT_TRUE(box.Contains(x, y)) << x << ", " << y;
    Frame(x, y, true);
    EXPECT_EQ(battle.state, SpiderBattle::stateStrikeLands);
}

} // namespace

namespace {

// The battle at its stages, each reached as the player would reach it.
class SpiderBattleStagesTest : public SpiderBattleTest {
protected:
    // The sword dropped in the open view: the spider's descent begins.
    void StartDescent()
    {
        Load();
        Frame(600, 200, true);
        battle.UseItem(Gem(600, 200));
        // The drop itself does not change the state; the descent begins in the next frame.
        Frame(600, 200);
        ASSERT_EQ(battle.state, SpiderBattle::stateDescent);
    }
    // Resumed with that many ropes cut, the round's spiderlings gone: the head can be struck.
    void ResumeAtStrike(std::uint8_t ropes)
    {
        SetFlag(u"ExcaliburDropped");
        LoadWithBytes({ropes, 0, 0, 0});
        // With ropes cut the battle resumes in a round, so its spiderlings are stopped to bring on
        // the strike. With none cut there is no round to clear.
        if (ropes > 0) {
            Frame(0, 0);
            for (std::int32_t i = 0; i < battle.groups.count; ++i)
                battle.groups[i].spiderling.Stop();
        }
        ASSERT_TRUE(WaitForState(SpiderBattle::stateStrike, 2));
        // Longer than the 0.4 s that the fights above wait before striking.
        Wait(0.5f);
    }
    void Strike()
    {
        const Vector3 head = HeadCentre();
        Frame(head.x, head.y, true);
        ASSERT_EQ(battle.state, SpiderBattle::stateStrikeLands);
    }
    // A round resumed after one rope; its first spiderling reaches the end of its thread at once.
    void Resume(const std::vector<std::uint8_t>& bytes)
    {
        SetFlag(u"ExcaliburDropped");
        LoadWithBytes(bytes);
    }
    void StartLeap()
    {
        Resume({1, 0, 0, 0});
        Wait(0.1f);
        battle.groups[0].spiderling.Start(0, 10, 0.01f, 0);
        Frame(0, 0);
        Frame(0, 0);
        ASSERT_EQ(battle.state, SpiderBattle::stateLeap);
    }
    // The point the strike's zoom centres on: beside the head, on the side the spider faces.
    Vector3 HeadFocus() const
    {
        Vector3 body;
        battle.spider.GetBodyPosition(&body);
        // The body stands at 256 or 512, and 300 tells them apart. The head's distance of 244 is
        // mirrored within 512: at 256 the point is 256 + 244 = 500, at 512 it is 512 + 512 - 244 =
        // 780.
        const bool facingLeft = body.x > 300;
        return Vector3{facingLeft ? body.x + 512 - 244 : body.x + 244, body.y + 142, 0};
    }
    // The largest step of the point's drawn place from one frame to the next over the time.
    float Jitter(const Vector3& p, float seconds)
    {
        // Measures movement between frames and not distance from the start, so a slow zoom gives
        // small values while a shake gives large ones.
        float most = 0;
        Vector3 last = DisplayPoint(shader, p);
        for (float t = 0; t < seconds; t += step) {
            Frame(0, 0);
            const Vector3 now = DisplayPoint(shader, p);
            most = std::max(most, std::hypot(now.x - last.x, now.y - last.y));
            last = now;
        }
        return most;
    }
    // Frames with the pointer off everything until that long after the stage was reached,
    // its first frame counted.
    void WaitSince(float seconds)
    {
        // Rounded, because 0.15 / 0.01 may come out just under 15. The loop stops at 2 and so runs
        // 14 frames, the stage's first frame being the fifteenth.
        for (long i = std::lround(seconds / step); i > 1; --i)
            Frame(0, 0);
    }
};

TEST_F(SpiderBattleStagesTest, EachStageDrawsItsPicturesInOrder)
{
    // The draws are filtered by this list, so a picture named here but not in a case's order must
    // be absent from that stage.
    const std::vector<std::string> all = {"rain",       "snow",          "nav.rope1",       "nav.rope2",
                                          "nav.rope3",  "nav.rope4",     "nav.varrokzoom",  "nav.spidershadow",
                                          "nav.giantspider", "splatter", "spiderling",      "nav.swordslash",
                                          "nav.sword",  "flare4"};
    const DrawOrderCase cases[] = {
        {"the ropes under the room, the shadow, then the spider dropping in",
         [&] {
             StartDescent();
             // At 3 s the shadow is fading but still drawn, and the room has not begun to go,
             // which it does after 3.3 s.
             Wait(3);
         },
         {"nav.rope1", "nav.rope2", "nav.rope3", "nav.rope4", "nav.varrokzoom", "nav.spidershadow",
          "nav.giantspider", "nav.sword"}},
        {"the head's glow under the ropes; the splatter over the spider; the stroke, then the sword on top",
         [&] {
             ResumeAtStrike(0);
             Strike();
             Wait(0.5f);
         },
         {"snow", "nav.rope1", "nav.rope2", "nav.rope3", "nav.rope4", "nav.giantspider", "splatter",
          "nav.swordslash", "nav.sword"}},
        {"the sparkles under the rope they sparkle on; a cut rope is gone",
         [&] {
             ResumeAtStrike(1);
             Strike();
             ASSERT_TRUE(WaitForState(SpiderBattle::stateRope, 3));
             Wait(1); // the strike's splatter has run off
         },
         {"rain", "nav.rope2", "nav.rope3", "nav.rope4", "nav.giantspider", "nav.sword"}},
        {"a spiderling's glow under it, the threads over the spider; the leap over the sword",
         [&] {
             StartLeap();
             // The attack is still in its crouch: its glow, which needs 0.2 s, is fully up and no
             // goo is out yet. The name spiderling comes twice, for the threads and for the
             // leaper.
             Wait(0.3f);
         },
         {"nav.rope2", "nav.rope3", "nav.rope4", "nav.giantspider", "spiderling", "nav.sword", "flare4",
          "spiderling"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadBattle();
        c.reach();
        EXPECT_EQ(Drawn(all), c.order);
    }
}

TEST_F(SpiderBattleStagesTest, AHoveredSpiderlingGlowsUnderItself)
{
    SetFlag(u"ExcaliburDropped");
    LoadWithBytes({1, 0, 0, 0});
    Wait(3);
    Vector3 at;
    SpiderBattleItemA* hovered = nullptr;
    for (std::int32_t i = 0; i < battle.groups.count && !hovered; ++i)
        if (battle.groups[i].spiderling.IsRunning())
            hovered = &battle.groups[i];
    ASSERT_NE(hovered, nullptr);
    for (int i = 0; i < 12; ++i) {
        // Asked for again in each frame, since the spiderling keeps descending and a fixed pointer
        // would fall behind it.
        hovered->spiderling.GetPosition(&at);
        Frame(at.x, at.y);
    }
    ASSERT_TRUE(hovered->highlight.IsActive());
    EXPECT_EQ(Drawn({"nav.giantspider", "snow", "spiderling", "nav.sword"}),
              (std::vector<std::string>{"nav.giantspider", "snow", "spiderling", "nav.sword"}));
}

// Each moving part over a second: its sign of travel across (x) and down (y) the screen,
// 0 for no travel.
TEST_F(SpiderBattleStagesTest, MovingPartsTravelTheirWay)
{
    const auto bodyOf = [&] {
        Vector3 body;
        battle.spider.GetBodyPosition(&body);
        return body;
    };
    const auto swordOf = [&] {
        // The rotation travels in z, so one vector carries both the place and the turn.
        return Vector3{battle.swordSprite.x, battle.swordSprite.y, battle.swordSprite.rotation};
    };
    const struct {
        const char* what;
        std::function<void()> reach;
        std::function<Vector3()> where; // z: a turn in the screen plane
        float seconds;
        int across, down, turn;
    } cases[] = {
        {"the shadow sweeps down to the right", [&] { StartDescent(); },
         [&] { return Vector3{battle.shadowSprite.x, battle.shadowSprite.y, 0}; }, 1, 1, 1, 0},
        {"the spider drops in",
         [&] {
             StartDescent();
             // The second measured from here covers the whole fall, as the spider has landed by
             // 3.8 s.
             Wait(3.1f);
         },
         bodyOf, 1, 0, 1, 0},
        {"after the first cut it leaps up to the right",
         [&] {
             Resume({1});
             Frame(0, 0);
         },
         bodyOf, 0.5f, 1, -1, 0},
        {"and comes down on the right",
         [&] {
             Resume({1});
             // Picks up where the case before stops: half a second up, then 0.45 s down, both to
             // the right.
             Wait(0.5f);
         },
         bodyOf, 0.45f, 1, 1, 0},
        {"after the second cut it leaps up to the left",
         [&] {
             Resume({2});
             Frame(0, 0);
         },
         bodyOf, 0.5f, -1, -1, 0},
        {"the spiderlings descend their threads",
         [&] {
             Resume({1});
             Wait(3);
         },
         [&] {
             Vector3 at;
             battle.groups[0].spiderling.GetPosition(&at);
             // The x is left at 0, so only the way down is judged.
             return Vector3{0, at.y, 0};
         },
         1, 0, 1, 0},
        {"a knocked sword falls and turns", [&] { StartLeap(); }, swordOf, 0.3f, 0, 1, 1},
        // A particle group's mean travel, read over a time of its own.
        {"the landing's smoke, once spread, drifts up",
         [&] {
             StartDescent();
             Wait(5.3f);
         },
         [&] { return Vector3{0, ParticleTravel(battle.effectEmitter, 0, [&] { Wait(1); }).y, 0}; }, 0, 0, -1, 0},
        {"a strike's splatter falls",
         [&] {
             ResumeAtStrike(0);
             Strike();
             Wait(1.2f);
         },
         [&] { return Vector3{0, ParticleTravel(battle.effectEmitter, 1, [&] { Wait(0.3f); }).y, 0}; }, 0, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadBattle();
        c.reach();
        // With 0 seconds the start is zero, and where() runs its own frames and returns a travel
        // instead of a place, so the difference below is that travel.
        const Vector3 from = c.seconds > 0 ? c.where() : Vector3{};
        for (float t = 0; t < c.seconds; t += step)
            Frame(0, 0);
        const Vector3 to = c.where();
        // Movements of up to half a unit count as none. The turn is multiplied by 100 first, so a
        // rotation of more than 0.005 counts.
        const auto sign = [](float d) { return d > 0.5f ? 1 : d < -0.5f ? -1 : 0; };
        EXPECT_EQ(sign(to.x - from.x), c.across) << from.x << " to " << to.x;
        EXPECT_EQ(sign(to.y - from.y), c.down) << from.y << " to " << to.y;
        EXPECT_EQ(sign((to.z - from.z) * 100), c.turn) << from.z << " to " << to.z;
    }
}

} // namespace

namespace {

// The zoom keeps its subject in place; a slash and the landing shake the view, which is
// plain once the battle is back from them.
TEST_F(SpiderBattleStagesTest, TheViewZoomsAboutItsSubjectShakesAndSettles)
{
    // A point away from the subjects, which a zoom would move; it lies where it is only when the
    // view is plain.
    const Vector3 off{300, 200, 0};
    // Before a strike: the head's point stays still, where it lies.
    ResumeAtStrike(0);
    // The zoom's fixed point: scaling about it leaves it where it lies, while other points move.
    Vector3 head = HeadFocus();
    Vector3 drawn = DisplayPoint(shader, head);
    EXPECT_NEAR(drawn.x, head.x, 2);
    EXPECT_NEAR(drawn.y, head.y, 2);
    EXPECT_LT(Jitter(head, 0.3f), 0.05f) << "no shake";

    // A slash: the view zooms on the spiderling and shakes while it is struck.
    LoadBattle();
    Resume({1, 0, 0, 0});
    Wait(3);
    ASSERT_TRUE(SlashOne());
    ASSERT_EQ(battle.state, SpiderBattle::stateSlash);
    // Copied, so the shake is measured at the point the slash zoomed on even if the battle changes
    // its focus.
    const Vector3 spiderling = battle.focus;
    Wait(0.2f);
    EXPECT_GT(Jitter(spiderling, 0.1f), 3) << "shaking";
    ASSERT_TRUE(WaitForState(SpiderBattle::stateRound, 2));
    drawn = DisplayPoint(shader, off);
    EXPECT_NEAR(drawn.x, off.x, 0.01f) << "plain after";
    EXPECT_NEAR(drawn.y, off.y, 0.01f);
    EXPECT_LT(Jitter(off, 0.3f), 0.01f);

    // The landing of the descent rocks and shakes the view; by the fight it is still.
    LoadBattle();
    StartDescent();
    // Just after the landing at about 3.8 s, when the shaking is under way.
    WaitSince(3.85f);
    EXPECT_GT(Jitter(off, 0.2f), 3) << "shaking at the landing";
    ASSERT_TRUE(WaitForState(SpiderBattle::stateStrike, 3));
    Wait(0.5f);
    head = HeadFocus();
    EXPECT_LT(Jitter(head, 0.3f), 0.05f) << "still once the fight begins";
}

// The alpha each picture is drawn with at its times after its stage began.
TEST_F(SpiderBattleStagesTest, PicturesFadeOnTheirTimes)
{
    // Hundredths of a second, so that the times in the table fall on whole frames.
    step = 0.01f;
    const auto openView = [&] {
        Load();
        Frame(600, 200, true);
    };
    const auto closeView = [&] {
        openView();
        Wait(0.4f);
        Frame(600, 700, true);
    };
    const auto cutRope = [&] {
        ResumeAtStrike(1);
        Strike();
        ASSERT_TRUE(WaitForState(SpiderBattle::stateRope, 3));
        const Vector3 rope = RopeCentre(1);
        Frame(rope.x, rope.y, true);
    };
    const auto strike = [&] {
        ResumeAtStrike(0);
        Strike();
    };
    const auto descent = [&] { StartDescent(); };
    const struct {
        const char* what;
        std::function<void()> reach;
        const char* picture;
        float at; // seconds after the stage began
        // The room stands at 0.25 after half of its 0.3 s, so its fade is not a straight line; the
        // rope's is at 0.5 midway between 0.6 and 0.8 s.
        float alpha;
    } cases[] = {
        {"the room fades in as the view opens", openView, "nav.varrokzoom", 0.15f, 0.25f},
        {"the room fully in", openView, "nav.varrokzoom", 0.3f, 1},
        {"the room fades out as the view closes", closeView, "nav.varrokzoom", 0.15f, 0.25f},
        {"the room gone", closeView, "nav.varrokzoom", 0.35f, 0},
        {"the shadow comes in", descent, "nav.spidershadow", 0.05f, 0.4f},
        {"the shadow held", descent, "nav.spidershadow", 1, 0.8f},
        {"the shadow going", descent, "nav.spidershadow", 3, 0.6f},
        {"the shadow gone", descent, "nav.spidershadow", 3.45f, 0},
        {"the room until the drop", descent, "nav.varrokzoom", 3.3f, 1},
        {"the room half gone as the spider falls", descent, "nav.varrokzoom", 3.55f, 0.5f},
        {"the room gone when it lands", descent, "nav.varrokzoom", 3.8f, 0},
        {"a cut rope stays a while", cutRope, "nav.rope2", 0.6f, 1},
        {"then fades", cutRope, "nav.rope2", 0.7f, 0.5f},
        {"and is gone", cutRope, "nav.rope2", 0.8f, 0},
        {"no stroke before the blow", strike, "nav.swordslash", 0.25f, 0},
        {"the stroke drawn", strike, "nav.swordslash", 0.35f, 1},
        {"the stroke fading", strike, "nav.swordslash", 0.78f, 0.25f},
        {"the stroke gone", strike, "nav.swordslash", 1.2f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadBattle();
        c.reach();
        WaitSince(c.at);
        // The rope loses about 0.05 a frame in its fade, so with this tolerance being a single
        // frame off would fail; that is why WaitSince counts the stage's first frame.
        EXPECT_NEAR(DrawnAlpha(c.picture), c.alpha, 0.03f);
    }
}

// The strike after the fourth rope kills the spider; the one before it exposes the last rope.
TEST_F(SpiderBattleStagesTest, OnlyTheStrikeAfterTheFourthRopeKillsTheSpider)
{
    for (const std::uint8_t ropes : {3, 4}) {
        SCOPED_TRACE(static_cast<int>(ropes));
        const bool killing = ropes == 4;
        LoadBattle();
        ResumeAtStrike(ropes);
        // Drops the voices heard on the way to this stage, so the counts below belong to the one
        // strike.
        voices.clear();
        Strike();
        float since = step; // the press's frame
        // Times are measured from the strike and not from the last call: until(1.3f) after
        // until(0.2f) runs 1.1 s more. Half a step of slack keeps rounding from adding a frame.
        const auto until = [&](float seconds) {
            for (; since < seconds - step / 2; since += step)
                Frame(0, 0);
        };
        until(0.2f);
        EXPECT_EQ(Heard(u"VO_Spider_Death"), killing ? 1 : 0);
        EXPECT_EQ(Heard(u"VO_Spider_Hit"), killing ? 0 : 1);
        EXPECT_EQ(DrawnAlpha("nav.sword") > 0, !killing) << "the sword is gone with the killing strike";
        EXPECT_EQ(battle.reactionState, killing ? -1 : 0) << "the spider rears only when it lives";
        until(1.3f);
        EXPECT_FALSE(Done(u"Battle")) << "not before 1.2 s after the strike landed";
        // The blow lands a little after the press, so 1.2 s after the landing falls between the
        // two times tested here, 1.3 and 1.45 s.
        until(1.45f);
        EXPECT_EQ(Done(u"Battle"), killing);
        ASSERT_TRUE(WaitForState(killing ? SpiderBattle::stateWon : SpiderBattle::stateRope, 1));
    }
}

} // namespace
