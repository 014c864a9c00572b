#include "Game/battles/enchantresslair.h"

#include "Game/battles/support/enchantressfixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr const char16_t* lairScene = u"lair_battle";

class EnchantressLairTest : public EnchantressFixture {
protected:
    EnchantressLair battle;

    EnchantressLairTest() { step = 0.05f; }

    void Begin(const std::vector<std::uint8_t>& bytes)
    {
        StoreBytes(lairScene, bytes);
        SetFlag(u"EnchantressLairStart");
        battle.Load(WideString(lairScene), nullptr);
    }
    bool WaitForState(std::int32_t wanted, float limit)
    {
        for (float t = 0; t < limit && battle.state != wanted; t += step)
            Frame(battle, 0, 0);
        return battle.state == wanted;
    }
    // Three rounds won before, the last one at its first shuffle: she is beaten.
    bool DefeatHer()
    {
        Begin({3, 0, 0, 0});
        if (!WaitForState(EnchantressLair::stateShuffleDue, 12))
            return false;
        ClickOrb(0);
        return WaitForState(EnchantressLair::stateDefeat, 5);
    }
    Vector3 OrbOnScreen(std::int32_t orb) const
    {
        Vector3 at = battle.GetOrbPosition(orb);
        battle.camera.ProjectToScreen(at);
        return at;
    }
    void ClickOrb(std::int32_t orb)
    {
        const Vector3 at = OrbOnScreen(orb);
        Frame(battle, at.x, at.y, true);
    }
    // Each symbol of the orbs in play with how many orbs bear it.
    std::map<std::int32_t, std::int32_t> SymbolCounts() const
    {
        std::map<std::int32_t, std::int32_t> counts;
        for (std::int32_t i = 0; i < battle.orbsInPlay; ++i)
            ++counts[battle.orbs[i].symbolIndex];
        return counts;
    }
    std::int32_t RingsInState(std::int32_t wanted) const
    {
        std::int32_t n = 0;
        for (std::int32_t i = 0; i < battle.rings.count; ++i)
            n += battle.rings[i].state == wanted ? 1 : 0;
        return n;
    }
};

// Rounds of 2r + 9 orbs; each right pick dissolves three rings; with none left "Battle"
// is complete, the portal opens 3 s later and the flag is set 5 s after that.
TEST_F(EnchantressLairTest, FourRightPicksOpenTheCageAndSheFlees)
{
    Begin({});
    std::vector<std::int32_t> orbsPerRound;
    std::vector<std::int32_t> ringsAfter;
    for (std::int32_t pick = 0; pick < 4; ++pick) {
        ASSERT_TRUE(WaitForState(EnchantressLair::stateShuffleDue, 12)) << pick;
        orbsPerRound.push_back(battle.orbsInPlay);
        std::int32_t once = 0;
        for (const auto& [symbol, count] : SymbolCounts()) {
            EXPECT_LE(count, 2);
            once += count == 1 ? 1 : 0;
        }
        EXPECT_EQ(once, 1) << "one symbol without twin";
        EXPECT_EQ(SymbolCounts()[battle.orbs[0].symbolIndex], 1);
        ClickOrb(0);
        ASSERT_EQ(battle.state, EnchantressLair::stateStruck) << pick;
        EXPECT_EQ(SavedBytes(lairScene), (std::vector<std::uint8_t>{static_cast<std::uint8_t>(pick + 1), 0, 0, 0}));
        ringsAfter.push_back(battle.ringsLeft);
        EXPECT_EQ(Done(lairScene, u"Battle"), pick == 3) << pick;
    }
    EXPECT_EQ(orbsPerRound, (std::vector<std::int32_t>{11, 13, 15, 17}));
    EXPECT_EQ(ringsAfter, (std::vector<std::int32_t>{9, 6, 3, 0}));
    EXPECT_TRUE(Done(lairScene, u"Battle"));
    ASSERT_TRUE(WaitForState(EnchantressLair::stateDefeat, 5));
    float t = 0;
    float portal = -1;
    while (battle.state == EnchantressLair::stateDefeat && t < 10) {
        Frame(battle, 0, 0);
        t += step;
        if (portal < 0 && battle.portal.IsActive())
            portal = t;
        EXPECT_EQ(IsFlagSet(u"EchantressRooftopEscape"), battle.state == EnchantressLair::stateEscaped);
    }
    EXPECT_NEAR(portal, 3, 2 * step);
    EXPECT_NEAR(t, 8, 2 * step);

    EXPECT_TRUE(IsFlagSet(u"EchantressRooftopEscape"));
    EXPECT_EQ(battle.sparkEmitter.GetParticleCount(), 32);
    EXPECT_EQ(DrawnAlpha("enchantress_anim"), 1);
    WaitFor(battle, 0.1f);
    EXPECT_NEAR(DrawnAlpha("enchantress_anim"), 0.5f, 0.03f) << "she fades as she goes";
    WaitFor(battle, 0.1f);
    EXPECT_EQ(DrawnAlpha("enchantress_anim"), 0);
}

// Ordinary shuffles never move the orb without a twin; a wrong pick moves every orb.
TEST_F(EnchantressLairTest, ShufflesKeepTheUniqueOrbAWrongPickMovesAll)
{
    Begin({});
    ASSERT_TRUE(WaitForState(EnchantressLair::stateShuffleDue, 12));
    const Vector3 slot = battle.orbs[0].target;
    std::int32_t shuffles = 0;
    std::int32_t previous = battle.state;
    for (float t = 0; t < 12; t += step) {
        Frame(battle, 0, 0);
        shuffles += battle.state == EnchantressLair::stateShuffling && previous != battle.state ? 1 : 0;
        previous = battle.state;
        EXPECT_NE(battle.orbs[0].state, EnchantressLairItemA::stateMoving);
    }
    EXPECT_GE(shuffles, 2);
    EXPECT_EQ(battle.orbs[0].target.x, slot.x);
    EXPECT_EQ(battle.orbs[0].target.y, slot.y);

    ASSERT_TRUE(WaitForState(EnchantressLair::stateShuffleDue, 5));
    std::vector<Vector3> before;
    for (std::int32_t i = 0; i < battle.orbsInPlay; ++i)
        before.push_back(battle.orbs[i].target);
    ClickOrb(1);
    ASSERT_EQ(battle.state, EnchantressLair::stateWrong);
    EXPECT_EQ(Heard(u"VO_EnchantressBattle_Laugh"), 1);
    for (std::int32_t i = 0; i < battle.orbsInPlay; ++i) {
        EXPECT_EQ(battle.orbs[i].state, EnchantressLairItemA::stateMoving) << i;
        const Vector3& now = battle.orbs[i].target;
        EXPECT_TRUE(now.x != before[i].x || now.y != before[i].y) << i;
    }
    EXPECT_EQ(battle.ringsLeft, 12);
}

// A moving orb whose symbol has a twin is as wrong as a resting one.
TEST_F(EnchantressLairTest, AMovingOrbWithATwinIsAWrongPick)
{
    Begin({});
    std::int32_t moving = -1;
    for (float t = 0; t < 20 && moving < 0; t += step) {
        Frame(battle, 0, 0);
        for (std::int32_t i = 0; i < battle.orbsInPlay && moving < 0; ++i)
            if (battle.orbs[i].state == EnchantressLairItemA::stateMoving && battle.orbs[i].timer > 0.3f)
                moving = i;
    }
    ASSERT_GE(moving, 0);
    ASSERT_EQ(battle.state, EnchantressLair::stateShuffling);
    ClickOrb(moving);
    EXPECT_EQ(battle.state, EnchantressLair::stateWrong);
    EXPECT_EQ(battle.ringsLeft, 12);
}

// While the instructions are open the orbs, rings and timers stand still; when they close,
// the pointer is read at once.
TEST_F(EnchantressLairTest, AnOpenOverlayFreezesTheCageAndItsClosingTakesTheInputAtOnce)
{
    Begin({});
    ASSERT_TRUE(WaitForState(EnchantressLair::stateShuffling, 15));
    battle.info.Open();
    Frame(battle, 0, 0);
    const float timer = battle.timer;
    const float ringAngle = battle.ringAngle;
    std::vector<float> orbs;
    for (std::int32_t i = 0; i < battle.orbsInPlay; ++i)
        orbs.push_back(battle.orbs[i].position.x);
    WaitFor(battle, 1);
    EXPECT_EQ(battle.timer, timer);
    EXPECT_EQ(battle.ringAngle, ringAngle);
    for (std::int32_t i = 0; i < battle.orbsInPlay; ++i)
        EXPECT_EQ(battle.orbs[i].position.x, orbs[i]) << i;

    const Vector3 at = OrbOnScreen(0);
    Frame(battle, at.x, at.y, true); // closes the instructions; nothing is picked
    ASSERT_EQ(battle.info.state, PuzzleInfo::stateClosing);
    for (int frames = 0; battle.info.IsOpen() && frames < 30; ++frames)
        Frame(battle, at.x, at.y);
    EXPECT_EQ(battle.hoveredOrb, 0) << "the orb is pointed at in the frame the overlay closes";
    EXPECT_EQ(battle.state, EnchantressLair::stateShuffling);
}

TEST_F(EnchantressLairTest, SavedRoundsRestoreTheCage)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::int32_t round;
        std::int32_t ringsLeft;
    };
    const Case cases[] = {
        {"two rounds won", {2, 0, 0, 0}, 2, 6},
        {"a short blob", {2, 0, 0}, 0, 12},
        {"seven held to four", {7, 0, 0, 0}, 4, 0},
        {"minus one held to none", {0xFF, 0xFF, 0xFF, 0xFF}, 0, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreBytes(lairScene, c.bytes);
        SaveAndReloadPlayers();
        SetFlag(u"EnchantressLairStart");
        battle.Load(WideString(lairScene), nullptr);
        EXPECT_EQ(battle.round, c.round);
        EXPECT_EQ(battle.ringsLeft, c.ringsLeft);
        EXPECT_EQ(RingsInState(2), 12 - c.ringsLeft);
        Frame(battle, 0, 0);
        EXPECT_EQ(battle.orbsInPlay, 2 * (c.round + 1) + 9);
    }
}

// Won, but left before the flag: the lair shows her gone and the flag is set at once.
TEST_F(EnchantressLairTest, ReenteringAfterTheWinShowsTheEscape)
{
    state.InteractionComplete(WideString(lairScene), WideString(u"Battle"));
    ASSERT_FALSE(IsFlagSet(u"EchantressRooftopEscape"));
    battle.Load(WideString(lairScene), nullptr);
    EXPECT_EQ(battle.state, EnchantressLair::stateEscaped);
    EXPECT_TRUE(IsFlagSet(u"EchantressRooftopEscape"));
    EXPECT_TRUE(battle.portal.IsActive());
    EXPECT_FALSE(battle.portal.fullyOpen);
    Frame(battle, 0, 0);
    EXPECT_EQ(battle.enchantress.GetAlpha(0), 0);
    EXPECT_EQ(Heard(u"VO_EnchantressBattle_Taunt"), 0);
    state.InteractionComplete(WideString(lairScene), WideString(u"Portal"));
    Frame(battle, 0, 0);
    EXPECT_TRUE(battle.portal.fullyOpen) << "the fourth interaction opens it fully";
}

// The portal under her, the orbs in front of the wand; the escape's sparks on top.
TEST_F(EnchantressLairTest, EachStageDrawsItsPicturesInOrder)
{
    const DrawOrderCase cases[] = {
        {"a round: she, the wand, then the orbs' glows and symbols",
         [&] {
             Begin({});
             ASSERT_TRUE(WaitForState(EnchantressLair::stateShuffleDue, 12));
         },
         {"enchantress_anim", "nav.wand", "nav.orb", "nav.spell_symbols"}},
        {"the escape: the light, the portal's streaks and bands, she, the sparks",
         [&] {
             ASSERT_TRUE(DefeatHer());
             WaitFor(battle, 8);
             ASSERT_EQ(battle.state, EnchantressLair::stateEscaped);
         },
         {"flare7", "nav.portal_dark", "enchantress_anim", "lightningorb"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.reach();
        EXPECT_EQ(Drawn(c.order), c.order);
        battle.Stop();
        state.Reset();
    }
}

// A right pick flashes the light and fades her hit for 0.35 s, shakes the view for a
// second and sends the orbs at the viewer, fading in half a second, while three rings
// swell as they dissolve; a wrong pick shakes it for half a second. The view is plain after.
TEST_F(EnchantressLairTest, PicksFlashShakeAndSendTheOrbsOff)
{
    const Vector3 off{300, 200, 0};
    Begin({});
    ASSERT_TRUE(WaitForState(EnchantressLair::stateShuffleDue, 12));
    ClickOrb(1);
    ASSERT_EQ(battle.state, EnchantressLair::stateWrong);
    EXPECT_GT(Sway(battle, off, 0.4f), 1) << "a wrong pick";
    WaitFor(battle, 0.15f);
    EXPECT_LT(Sway(battle, off, 0.3f), 0.01f) << "plain after half a second";

    ASSERT_TRUE(WaitForState(EnchantressLair::stateShuffleDue, 12));
    const float near = battle.GetOrbPosition(3).z;
    std::vector<float> radii;
    for (std::int32_t i = 0; i < battle.rings.count; ++i)
        radii.push_back(battle.rings[i].radius);
    ClickOrb(0);
    ASSERT_EQ(battle.state, EnchantressLair::stateStruck);
    float flash = DrawnAlpha("nav.lightmap");
    float shake = 0;
    for (int frame = 1; frame < 6; ++frame) { // 0.3 s with the pick's
        shake = std::max(shake, Sway(battle, off, step));
        flash = std::max(flash, DrawnAlpha("nav.lightmap"));
    }
    EXPECT_GT(flash, 0.5f) << "the flash";
    EXPECT_GT(shake, 1) << "a right pick";
    EXPECT_NEAR(battle.orbs[3].symbol.GetAlpha(0), 0.4f, 0.01f) << "the orbs fade";
    EXPECT_LT(battle.GetOrbPosition(3).z, near - 10000) << "at the viewer";
    std::int32_t swelling = 0;
    for (std::int32_t i = 0; i < battle.rings.count; ++i)
        swelling += battle.rings[i].radius > 1.2f * radii[i] ? 1 : 0;
    EXPECT_EQ(swelling, 3);
    WaitFor(battle, 0.1f);
    EXPECT_EQ(DrawnAlpha("nav.lightmap"), 0) << "dark after 0.35 s";
    EXPECT_GT(Sway(battle, off, 0.4f), 1);
    WaitFor(battle, 0.25f);
    EXPECT_LT(Sway(battle, off, 0.3f), 0.01f) << "plain after a second";
}

// A wrong pick, then four right ones; the cage opens, the portal comes and she flees. Her
// portal then stands dark until the fourth interaction opens it fully, and stays open into
// the second turn of its slowest streak (13.3 s).
TEST_F(EnchantressLairTest, DrawsItsCourse)
{
    DrawCourse record(shader, "Game/battles/records/enchantresslair.draws", "EnchantressLair", 2.5f);
    course = &record;
    Begin({});
    const auto pick = [&](const char* what, std::int32_t orb) {
        record.Note(std::string(what) + " at " + ScreenText(OrbOnScreen(orb)));
        ClickOrb(orb);
    };
    ASSERT_TRUE(WaitForState(EnchantressLair::stateShuffleDue, 12));
    pick("a twinned orb", 1);
    ASSERT_EQ(battle.state, EnchantressLair::stateWrong);
    for (std::int32_t round = 0; round < 4; ++round) {
        ASSERT_TRUE(WaitForState(EnchantressLair::stateShuffleDue, 12)) << round;
        pick("the orb without a twin", 0);
    }
    ASSERT_TRUE(WaitForState(EnchantressLair::stateEscaped, 15));
    record.Note("she has fled");
    WaitFor(battle, 4);
    record.Note("the portal interaction done");
    state.InteractionComplete(WideString(lairScene), WideString(u"Portal"));
    WaitFor(battle, 15);
    record.Check();
}

// Her escape, finely sampled: eight seconds after her defeat she fades through her portal
// in a fifth of a second while sparks fly for about half a second; the portal goes dark.
TEST_F(EnchantressLairTest, DrawsHerEscape)
{
    DrawCourse record(shader, "Game/battles/records/enchantresslairescape.draws", "EnchantressLair", 0.05f);
    ASSERT_TRUE(DefeatHer());
    WaitFor(battle, 7.9f);
    ASSERT_EQ(battle.state, EnchantressLair::stateDefeat);
    course = &record;
    record.Note("the portal open; she flees 8 s after her defeat");
    WaitFor(battle, 0.8f);
    ASSERT_EQ(battle.state, EnchantressLair::stateEscaped);
    record.Check();
}

// A twinned orb picked in the first round: she laughs and every orb flies to a new place,
// then the shuffles go on.
TEST_F(EnchantressLairTest, DrawsAWrongPick)
{
    DrawCourse record(shader, "Game/battles/records/enchantresslairwrong.draws", "EnchantressLair", 0.25f);
    Begin({});
    ASSERT_TRUE(WaitForState(EnchantressLair::stateShuffleDue, 12));
    course = &record;
    record.Note("the orbs at rest; a twinned orb picked at " + ScreenText(OrbOnScreen(1)) +
                ": every orb flies to a new place");
    ClickOrb(1);
    ASSERT_EQ(battle.state, EnchantressLair::stateWrong);
    ASSERT_TRUE(WaitForState(EnchantressLair::stateShuffleDue, 12));
    record.Note("every orb at rest again: the next shuffle is due");
    WaitFor(battle, 0.5f);
    record.Check();
}

} // namespace
