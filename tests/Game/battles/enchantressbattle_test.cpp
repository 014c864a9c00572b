/*
 * Plays the rooftop battle through pointer input and checks its states, saved bytes, voices and
 * drawn pictures. Saved bytes and flags go in before Load, which takes the spell and the strikes
 * from them; the battle then shows a spell, lets the player choose among orbs, and goes on to
 * success or to a wrong answer and a failed cast. Clicks are aimed by projecting an orb's place
 * through the battle's own camera. Flags, travel and scene requests live outside the battle
 * object, so tests that run several battles have to clear what would disturb the next one.
 */
#include "Game/battles/enchantressbattle.h"

#include "Game/battles/support/enchantressfixture.h"
#include "Game/core/inputblock.h"
#include "Game/core/sceneref.h"
#include "Game/effects/support/particletravel.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char16_t* scene = u"rooftop_battle";

class EnchantressBattleTest : public EnchantressFixture {
protected:
    EnchantressBattle battle;

    // Twenty frames to the second. An event is seen only at a frame's end, so measured times can
    // be out by a frame, and the timing tolerances are written in steps.
    EnchantressBattleTest() { step = 0.05f; }

    // The battle entered with the start flag set and these saved bytes.
    void Begin(const std::vector<std::uint8_t>& bytes)
    {
        // The order matters: with the flag already set when Load runs, the first frame casts the
        // saved spell. Setting the flag after Load brings the wand's strike first, as StrikeHer
        // does.
        StoreBytes(scene, bytes);
        SetFlag(u"EnchantressRooftopStart");
        battle.Load(WideString(scene), nullptr);
    }
    bool WaitForState(std::int32_t wanted, float limit)
    {
        // Takes no frame if the state is already there. The state is read between frames with the
        // pointer resting at (0, 0) unpressed, so nothing is chosen while waiting; a limit of 3 s
        // is about 60 frames.
        for (float t = 0; t < limit && battle.state != wanted; t += step)
            Frame(battle, 0, 0);
        return battle.state == wanted;
    }
    Vector3 OrbOnScreen(std::int32_t orb) const
    {
        Vector3 at;
        // Uses the orb's base position, so an orb that is still on its way or unseen can be aimed
        // at too. ProjectToScreen overwrites the point, turning the position into screen
        // coordinates in place.
        battle.GetOrbBasePosition(&at, orb);
        battle.camera.ProjectToScreen(at);
        return at;
    }
    void ClickOrb(std::int32_t orb)
    {
        const Vector3 at = OrbOnScreen(orb);
        // The press lasts for this one frame, so several calls in a row count as separate clicks.
        Frame(battle, at.x, at.y, true);
    }
    std::int32_t FirstOrb(bool spell) const
    {
        // Looks only at the 24 placed orbs, not at all 32 records. Orbs already hit are passed
        // over, so repeated calls with true work through the spell orbs one by one; -1 means none
        // is left and must not be used as an index.
        for (std::int32_t k = 0; k < EnchantressBattle::placedOrbs; ++k)
            if (battle.orbs[k].isSpell == spell && !battle.orbs[k].hit)
                return k;
        return -1;
    }
};

// The row is centred on x = 640 with 144 between symbols: four symbols start at 640 - 1.5 * 144 =
// 424. The orbs share 3n + 4 different symbols for a spell of n, so spell 5 with its three symbols
// has 13 in play, ten of them wrong.
TEST_F(EnchantressBattleTest, EachCastShowsItsSymbolsInARowAndGivesThemToTheFirstOrbs)
{
    struct Case {
        std::int32_t spell;
        std::int32_t symbols;
        std::int32_t taking; // symbols on the orbs
        std::vector<float> xs;
    };
    const Case cases[] = {
        {1, 1, 7, {640}},
        {2, 1, 7, {640}},
        {3, 2, 10, {568, 712}},
        {4, 2, 10, {568, 712}},
        {5, 3, 13, {496, 640, 784}},
        {6, 3, 13, {496, 640, 784}},
        {7, 4, 16, {424, 568, 712, 856}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spell);
        Begin({static_cast<std::uint8_t>(c.spell), 0, 0, 0, 0, 0, 0, 0});
        Frame(battle, 0, 0);
        ASSERT_EQ(battle.state, EnchantressBattle::stateShowSpell) << "a cast at once, without the opening strike";
        EXPECT_EQ(battle.spellNumber, c.spell);
        EXPECT_EQ(battle.symbolCount, c.symbols);
        std::set<std::int32_t> spellSymbols;
        for (std::int32_t i = 0; i < c.symbols; ++i) {
            // A copy, because the projection writes over its argument and the battle's own target
            // must stay as it is.
            Vector3 at = battle.spells[i].target;
            battle.camera.ProjectToScreen(at);
            EXPECT_NEAR(at.x, c.xs[i], 1e-3f);
            EXPECT_NEAR(at.y, 82, 1e-3f);
            spellSymbols.insert(battle.spells[i].symbol);
        }
        // A set drops duplicates, so equal sizes prove that no symbol appears twice in one spell.
        EXPECT_EQ(static_cast<std::int32_t>(spellSymbols.size()), c.symbols);
        std::set<std::int32_t> taking;
        for (std::int32_t k = 0; k < EnchantressBattle::orbCount; ++k) {
            const EnchantressBattleItemA& orb = battle.orbs[k];
            taking.insert(orb.symbol);
            EXPECT_EQ(orb.isSpell, k < c.symbols) << "orb " << k;
            // Checked in both directions: the first orbs carry the spell's symbols, and no later
            // orb may carry one, or the player would see a matching orb that counts as wrong.
            EXPECT_EQ(spellSymbols.count(orb.symbol) == 1, k < c.symbols) << "orb " << k;
        }
        EXPECT_EQ(static_cast<std::int32_t>(taking.size()), c.taking);
        EXPECT_EQ(SavedBytes(scene), (std::vector<std::uint8_t>{static_cast<std::uint8_t>(c.spell), 0, 0, 0, 0, 0, 0, 0}));
    }
    // Counted over all seven casts, none of which began with the strike on her.
    EXPECT_EQ(Heard(u"VO_EnchantressBattle_Hit"), 0);
}

// Nothing is stored here, so the fight starts at spell 1. Her taunt is heard while she waits; the
// flag then brings the start line and the hit in the same frame, and the spell follows only after
// the hit has run out.
TEST_F(EnchantressBattleTest, WaitsForTheStartFlagAndStrikesHerBeforeTheFirstSpell)
{
    battle.Load(WideString(scene), nullptr);
    Wait(battle, 0.5f);
    EXPECT_EQ(battle.state, EnchantressBattle::stateWaiting);
    EXPECT_EQ(Heard(u"VO_EnchantressBattle_Taunt"), 1);
    SetFlag(u"EnchantressRooftopStart");
    Frame(battle, 0, 0);
    EXPECT_EQ(battle.state, EnchantressBattle::stateHit);
    EXPECT_EQ(Heard(u"VO_EnchantressBattle_Start"), 1);
    EXPECT_EQ(Heard(u"VO_EnchantressBattle_Hit"), 1);
    ASSERT_TRUE(WaitForState(EnchantressBattle::stateShowSpell, 3));
    EXPECT_EQ(battle.spellNumber, 1);
}

// The last symbol fades, the orbs are placed: only 24 of the 32 records take part.
TEST_F(EnchantressBattleTest, TheSpellShowsForItsTimeThenTwentyFourOrbsArePlaced)
{
    Begin({3, 0, 0, 0, 0, 0, 0, 0});
    Frame(battle, 0, 0);
    // Counts from after the first frame, the one that starts the cast. The expected 1.35 + 4 =
    // 5.35 s may be missed by two frames, 0.1 s.
    float placed = 0;
    while (battle.state != EnchantressBattle::stateChoose && placed < 10) {
        Frame(battle, 0, 0);
        placed += step;
    }
    ASSERT_EQ(battle.state, EnchantressBattle::stateChoose);
    // The second symbol appears 1.35 s into the cast and shows for 2 + 2 s; the orbs
    // are placed in the next frame.
    EXPECT_NEAR(placed, 1.35f + 4, 2 * step);
    // Orbs start one after another, and the last is still unseen when the choice begins, so time
    // is given for all 24 to show their symbols. The other eight must stay out with alpha 0.
    Wait(battle, 2);
    for (std::int32_t k = 0; k < EnchantressBattle::orbCount; ++k) {
        const EnchantressBattleItemA& orb = battle.orbs[k];
        if (k < EnchantressBattle::placedOrbs) {
            EXPECT_EQ(orb.state, EnchantressBattleItemA::stateArriving) << k;
            EXPECT_GT(orb.symbolSprite.GetAlpha(0), 0) << k;
        } else {
            EXPECT_EQ(orb.state, EnchantressBattleItemA::stateOut) << k;
            EXPECT_EQ(orb.symbolSprite.GetAlpha(0), 0) << k;
        }
    }
}

// A wrong orb: each spell orb not yet hit strikes the player; the same spell is cast
// again with the same symbols.
TEST_F(EnchantressBattleTest, AWrongOrbCostsAStrikeForEveryUnhitSpellOrb)
{
    struct Case {
        std::int32_t hitFirst;
        std::int32_t strikes;
    };
    for (const Case c : {Case{1, 2}, Case{2, 1}}) {
        SCOPED_TRACE(c.hitFirst);
        // Heard counts what has gathered in voices; without clearing it the second pass would find
        // two laughs.
        voices.clear();
        Begin({5, 0, 0, 0, 0, 0, 0, 0});
        ASSERT_TRUE(WaitForState(EnchantressBattle::stateChoose, 10));
        // Spell 5 has three spell orbs, so one hit leaves two to strike and two hits leave one.
        // The symbols are noted before any click, to be compared with the repeated cast.
        std::vector<std::int32_t> symbols;
        for (std::int32_t k = 0; k < EnchantressBattle::orbCount; ++k)
            symbols.push_back(battle.orbs[k].symbol);
        for (std::int32_t i = 0; i < c.hitFirst; ++i)
            ClickOrb(FirstOrb(true));
        ASSERT_EQ(battle.state, EnchantressBattle::stateChoose);
        ClickOrb(FirstOrb(false));
        ASSERT_EQ(battle.state, EnchantressBattle::stateWrong);
        EXPECT_EQ(Heard(u"VO_EnchantressBattle_Laugh"), 1);
        ASSERT_TRUE(WaitForState(EnchantressBattle::stateFailed, 5));
        EXPECT_EQ(battle.hits, c.strikes);
        // The strikes are already saved when the cast has failed, before the spell is shown again,
        // with the spell number unchanged.
        EXPECT_EQ(SavedBytes(scene),
                  (std::vector<std::uint8_t>{5, 0, 0, 0, static_cast<std::uint8_t>(c.strikes), 0, 0, 0}));
        ASSERT_TRUE(WaitForState(EnchantressBattle::stateShowSpell, 3));
        EXPECT_EQ(battle.spellNumber, 5);
        for (std::int32_t k = 0; k < EnchantressBattle::orbCount; ++k)
            EXPECT_EQ(battle.orbs[k].symbol, symbols[k]) << k;
    }
}

// The eighth strike sends the player to the lair 1.5 s after the last orb went, unless
// another travel is under way: then the battle waits and keeps the strikes.
TEST_F(EnchantressBattleTest, TheEighthStrikeSendsThePlayerToTheLair)
{
    for (const bool travelling : {false, true}) {
        SCOPED_TRACE(travelling);
        // Spell 1 has a single spell orb, so a wrong click adds exactly one strike: 7 + 1 = 8.
        Begin({1, 0, 0, 0, 7, 0, 0, 0});
        ASSERT_TRUE(WaitForState(EnchantressBattle::stateChoose, 10));
        ClickOrb(FirstOrb(false));
        ASSERT_TRUE(WaitForState(EnchantressBattle::stateFailed, 5));
        EXPECT_EQ(battle.hits, 8);
        // Asked for after the cast has failed but before the 1.5 s are over, so the battle finds
        // another destination already pending when its own turn comes.
        if (travelling)
            state.NextLocation(WideString(u"bonusgate"));
        float t = 0;
        while (state.GetPendingLocation().count == 0 && t < 3) {
            Frame(battle, 0, 0);
            t += step;
        }
        if (travelling) {
            // With a destination pending the loop above takes no frame. These 2 s outlast the 1.5
            // s delay, so a battle that ignored the other travel would show it here.
            Wait(battle, 2);
            EXPECT_EQ(Text(state.GetPendingLocation()), u"bonusgate");
            EXPECT_EQ(battle.state, EnchantressBattle::stateFailed);
            EXPECT_EQ(SavedBytes(scene), (std::vector<std::uint8_t>{1, 0, 0, 0, 8, 0, 0, 0}));
        } else {
            EXPECT_NEAR(t, 1.5f, 2 * step);
            EXPECT_EQ(Text(state.GetPendingLocation()), u"lair");
            EXPECT_EQ(battle.state, EnchantressBattle::stateToLair);
            // Going to the lair wipes the strikes and keeps the spell, so the player resumes the
            // same spell with a clean count; the waiting battle above still holds its 8.
            EXPECT_EQ(SavedBytes(scene), (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 0, 0, 0}));
        }
        // Clears the pending destination and the requested scene. A destination left from the
        // first pass would look like another travel to the next battle.
        state.CommitNavigation();
        PostSceneRequest(SceneRef());
    }
}

// The seventh strike leaves the player on the rooftop: the spell is cast again.
TEST_F(EnchantressBattleTest, TheSeventhStrikeIsNotYetTheLast)
{
    // Six saved strikes and the one spell orb of spell 1 make seven, one short of the limit.
    Begin({1, 0, 0, 0, 6, 0, 0, 0});
    ASSERT_TRUE(WaitForState(EnchantressBattle::stateChoose, 10));
    ClickOrb(FirstOrb(false));
    ASSERT_TRUE(WaitForState(EnchantressBattle::stateFailed, 5));
    EXPECT_EQ(battle.hits, 7);
    ASSERT_TRUE(WaitForState(EnchantressBattle::stateShowSpell, 3));
    EXPECT_EQ(state.GetPendingLocation().count, 0);
    EXPECT_EQ(battle.spellNumber, 1);
    EXPECT_EQ(SavedBytes(scene), (std::vector<std::uint8_t>{1, 0, 0, 0, 7, 0, 0, 0}));
}

// The last orb of the wall still waits for its start, unseen, when the choice begins; it
// is taken all the same.
TEST_F(EnchantressBattleTest, AWaitingOrbCanBeHit)
{
    Begin({1, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(WaitForState(EnchantressBattle::stateChoose, 10));
    const std::int32_t last = EnchantressBattle::placedOrbs - 1;
    // A negative timer means the orb's start is still to come; together with alpha 0 this proves
    // that the click below lands on an orb the player cannot yet see.
    ASSERT_LT(battle.orbs[last].timer, 0);
    ASSERT_EQ(battle.orbs[last].alpha, 0);
    ClickOrb(last);
    EXPECT_TRUE(battle.orbs[last].hit);
    EXPECT_EQ(battle.state,
              battle.orbs[last].isSpell ? EnchantressBattle::stateSuccess : EnchantressBattle::stateWrong);
}

// While the instructions are open nothing of the fight moves; when they close, the pointer
// is read at once.
TEST_F(EnchantressBattleTest, AnOpenOverlayStopsTheFightAndItsClosingTakesTheInputAtOnce)
{
    Begin({1, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(WaitForState(EnchantressBattle::stateChoose, 10));
    battle.info.Open();
    // One frame with the overlay open comes before the values are noted. They are compared exactly
    // afterwards, since even a small movement would mean that the fight had gone on.
    Frame(battle, 0, 0);
    const float timer = battle.timer;
    const float clock = battle.clock;
    const float orb = battle.orbs[0].symbolSprite.x;
    WaitFor(battle, 1);
    EXPECT_EQ(battle.timer, timer);
    EXPECT_EQ(battle.clock, clock);
    EXPECT_EQ(battle.orbs[0].symbolSprite.x, orb);

    const std::int32_t spell = FirstOrb(true);
    const Vector3 at = OrbOnScreen(spell);
    Frame(battle, at.x, at.y, true); // closes the instructions; nothing is hit
    ASSERT_EQ(battle.info.state, PuzzleInfo::stateClosing);
    // The pointer rests on the orb without a press. The loop stops in the frame the overlay
    // closes, and no further frame is run before hoveredOrb is read; an extra one would hide a
    // late reading. Thirty frames, 1.5 s, is the limit.
    for (int frames = 0; battle.info.IsOpen() && frames < 30; ++frames)
        Frame(battle, at.x, at.y);
    EXPECT_EQ(battle.hoveredOrb, spell) << "the orb is pointed at in the frame the overlay closes";
    EXPECT_FALSE(battle.orbs[spell].hit);
}

// The bytes are two 32-bit numbers, lowest byte first: the spell, then the strikes. FC FF FF FF is
// -4 and is raised to 0; 2C 01 00 00 is 0x012C = 300 and is lowered to 8. A spell cut short at
// three bytes falls back to 1, while a single byte of the strikes is enough to give 3.
TEST_F(EnchantressBattleTest, SavedBytesAreReadAndHeldToTheFightsRange)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::int32_t spell;
        std::int32_t hits;
    };
    const Case cases[] = {
        {"three bytes ignored", {5, 0, 0}, 1, 0},
        {"five bytes: the spell and one byte of the strikes", {4, 0, 0, 0, 3}, 4, 3},
        {"spell nine cast as seven", {9, 0, 0, 0, 0, 0, 0, 0}, 7, 0},
        {"minus four strikes", {2, 0, 0, 0, 0xFC, 0xFF, 0xFF, 0xFF}, 2, 0},
        {"three hundred strikes", {2, 0, 0, 0, 0x2C, 0x01, 0, 0}, 2, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreBytes(scene, c.bytes);
        // The bytes make a trip through the saved players first, so the test covers stored
        // progress and not just values in memory. The start flag is set after the reload.
        SaveAndReloadPlayers();
        SetFlag(u"EnchantressRooftopStart");
        battle.Load(WideString(scene), nullptr);
        Frame(battle, 0, 0);
        EXPECT_EQ(battle.spellNumber, c.spell);
        EXPECT_EQ(battle.hits, c.hits);
    }
}

// With the defeat flag set, Load goes straight to the defeated state. The end is then timed: stone
// after 0.5 s and the closing scene asked for 14 s later, about 14.5 s in all, inside the 16 s
// limit. The player's input has to stay blocked in each of these frames.
TEST_F(EnchantressBattleTest, EnteringAfterTheDefeatPlaysTheEndAgain)
{
    SetFlag(u"EnchantressDefeated2");
    battle.Load(WideString(scene), nullptr);
    EXPECT_EQ(battle.state, EnchantressBattle::stateDefeated);
    float t = 0;
    // -1 stands for not yet seen; an event that never comes leaves it there, and the time checks
    // after the loop fail.
    float death = -1;
    float request = -1;
    while (t < 16 && request < 0) {
        Frame(battle, 0, 0);
        t += step;
        if (death < 0 && battle.state == EnchantressBattle::stateStone)
            death = t;
        if (GetRequestedSceneRef().scene != sceneNone) {
            request = t;
            EXPECT_EQ(Text(GetRequestedSceneRef().path), u"Resources/Conclude");
        }
        EXPECT_TRUE(IsInputBlocked());
    }
    EXPECT_NEAR(death, 0.5f, step);
    EXPECT_NEAR(request - death, 14, 2 * step);
    EXPECT_EQ(Heard(u"VO_EnchantressBattle_Taunt"), 0);
    EXPECT_EQ(Heard(u"VO_EnchantressBattle_End"), 1);
}

// The seventh spell broken: "Battle" once, then the stone and the zoom of 2.25 that
// keeps the screen point (640, 160) in its place.
TEST_F(EnchantressBattleTest, BreakingTheLastSpellTurnsHerToStone)
{
    // Spell 7 has four spell orbs. Three clicks must leave the choice open; only the fourth breaks
    // the spell.
    Begin({7, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(WaitForState(EnchantressBattle::stateChoose, 10));
    for (std::int32_t i = 0; i < 3; ++i)
        ClickOrb(FirstOrb(true));
    EXPECT_EQ(battle.state, EnchantressBattle::stateChoose) << "one spell orb still unhit";
    ClickOrb(FirstOrb(true));
    ASSERT_EQ(battle.state, EnchantressBattle::stateSuccess);
    ASSERT_TRUE(WaitForState(EnchantressBattle::stateHit, 5));
    // Breaking the spell is not enough: when the final hit on her begins, the battle must not yet
    // count as done.
    EXPECT_FALSE(Done(scene, u"Battle"));
    std::int32_t completions = 0;
    bool wasDone = false;
    float t = 0;
    while (GetRequestedSceneRef().scene == sceneNone && t < 20) {
        Frame(battle, 0, 0);
        t += step;
        const bool done = Done(scene, u"Battle");
        // Counts each change from not done to done, so a completion taken back and given again
        // would show as two.
        completions += done && !wasDone ? 1 : 0;
        wasDone = done;
    }
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(IsFlagSet(u"EnchantressDefeated2"));
    EXPECT_EQ(battle.state, EnchantressBattle::stateConcluded);
    EXPECT_EQ(Heard(u"VO_EnchantressBattle_End"), 1);
    EXPECT_GT(battle.stoneReveal, 0.99f);
    const Matrix4& screen = shader.GetTransform(2);
    EXPECT_NEAR(screen.m11, 2.25f, 1e-4f);
    EXPECT_NEAR(screen.m22, 2.25f, 1e-4f);
    // The screen point in the matrix's coordinates, which run from -1 to 1 with y upwards: x = 0
    // and y = 1 - 320 / 768, about 0.583. A point stays put when scaling and shifting give it
    // back, so m42 has to be about 0.583 * (1 - 2.25) = -0.73 and m41 zero.
    const float x = 2 * 640.0f / 1280 - 1;
    const float y = 1 - 2 * 160.0f / 768;
    EXPECT_NEAR(x * screen.m11 + screen.m41, x, 1e-4f);
    EXPECT_NEAR(y * screen.m22 + screen.m42, y, 1e-4f);
}

// The last two spells from the wand's strike on: a wrong orb first (a strike taken and
// the spell cast again), then every spell orb, until she is stone and the end is asked for.
TEST_F(EnchantressBattleTest, DrawsItsCourse)
{
    DrawCourse record(shader, "Game/battles/records/enchantressbattle.draws", "EnchantressBattle", 2.5f);
    course = &record;
    StoreBytes(scene, {6, 0, 0, 0, 0, 0, 0, 0});
    battle.Load(WideString(scene), nullptr);
    Frame(battle, 0, 0);
    record.Note("start flag set");
    // Set after Load and one waiting frame, so the record includes the wand's strike before spell
    // 6 is cast.
    SetFlag(u"EnchantressRooftopStart");
    bool missed = false;
    // 2400 frames are 120 s, a limit for a battle that never ends; the state check after the loop
    // reports it.
    for (int i = 0; i < 2400 && GetRequestedSceneRef().scene == sceneNone; ++i) {
        if (battle.state != EnchantressBattle::stateChoose) {
            Frame(battle, 0, 0);
            continue;
        }
        // While missed is false this picks a wrong orb, and from then on a spell orb. The miss
        // costs three strikes, one for each spell orb of spell 6, far from the eight that would
        // send the player away.
        const std::int32_t orb = FirstOrb(missed);
        ASSERT_GE(orb, 0);
        const Vector3 at = OrbOnScreen(orb);
        record.Note(std::string(missed ? "a spell orb" : "a wrong orb") + " at " + ScreenText(at));
        missed = true;
        ClickOrb(orb);
    }
    ASSERT_EQ(battle.state, EnchantressBattle::stateConcluded);
    record.Check();
}

// Seven strikes taken: the first spell's orbs arrive, a wrong orb is clicked, the spell
// orbs swell and strike for the eighth time, the puffs and the shake, then the trip to the lair.
TEST_F(EnchantressBattleTest, DrawsTheEighthStrikeAndTheTripToTheLair)
{
    DrawCourse record(shader, "Game/battles/records/enchantressbattlelost.draws", "EnchantressBattle", 0.25f);
    Begin({1, 0, 0, 0, 7, 0, 0, 0});
    ASSERT_TRUE(WaitForState(EnchantressBattle::stateChoose, 10));
    // Recording starts only here, so the showing of the spell stays out of this record.
    course = &record;
    record.Note("the orbs placed, seven strikes taken");
    WaitFor(battle, 1);
    const Vector3 at = OrbOnScreen(FirstOrb(false));
    record.Note("a wrong orb at " + ScreenText(at) +
                ": the spell orbs swell and strike");
    // Nothing has been hit since the note was made, so FirstOrb gives the same orb whose place was
    // written down.
    ClickOrb(FirstOrb(false));
    ASSERT_EQ(battle.state, EnchantressBattle::stateWrong);
    ASSERT_TRUE(WaitForState(EnchantressBattle::stateFailed, 5));
    record.Note("every orb finished: the puffs, the eighth strike's flash and shake decay");
    ASSERT_TRUE(WaitForState(EnchantressBattle::stateToLair, 2));
    record.Note("sent to the lair");
    WaitFor(battle, 0.5f);
    record.Check();
}

// The battle at its stages, each reached as the player would reach it.
class EnchantressBattleStagesTest : public EnchantressBattleTest {
protected:
    // Entered before the start flag; the flag then brings the wand's strike on her.
    void StrikeHer()
    {
        battle.Load(WideString(scene), nullptr);
        // A frame without the flag comes first, so the battle is seen waiting before the flag
        // arrives; loaded with the flag set, it would cast at once and never strike her.
        Frame(battle, 0, 0);
        SetFlag(u"EnchantressRooftopStart");
        Frame(battle, 0, 0);
        ASSERT_EQ(battle.state, EnchantressBattle::stateHit);
    }
    // The first spell answered with a wrong orb: its spell orb strikes the player.
    void FailCast()
    {
        Begin({1, 0, 0, 0, 0, 0, 0, 0});
        // ASSERT macros return from the function they stand in and need it to return void, which
        // is why these helpers give nothing back.
        ASSERT_TRUE(WaitForState(EnchantressBattle::stateChoose, 10));
        ClickOrb(FirstOrb(false));
        ASSERT_EQ(battle.state, EnchantressBattle::stateWrong);
    }
};

TEST_F(EnchantressBattleStagesTest, EachStageDrawsItsPicturesInOrder)
{
    const DrawOrderCase cases[] = {
        {"the glow of the strike behind her; the wand, then the bolts in front",
         [&] {
             StrikeHer();
             WaitFor(battle, 0.2f);
         },
         {"lightningorb", "enchantress_anim", "nav.wand", "lightning3"}},
        {"the spell in front of the wand",
         [&] {
             Begin({1, 0, 0, 0, 0, 0, 0, 0});
             WaitFor(battle, 2.5f);
         },
         {"enchantress_anim", "nav.wand", "nav.spell_symbols"}},
        // The aura's glow and sparks share one emitter, drawn in the order they come to life.
        {"after a failed cast the light under everything, the puffs over the scene, the damage on top",
         [&] {
             FailCast();
             ASSERT_TRUE(WaitForState(EnchantressBattle::stateFailed, 5));
             WaitFor(battle, 0.2f);
         },
         {"nav.lightmap", "snow", "enchantress_anim", "nav.wand", "cloud6", "nav.damage"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.reach();
        // Only the pictures named in the case are compared, so others may be drawn between them
        // without failing it.
        EXPECT_EQ(Drawn(c.order), c.order);
        battle.Stop();
        // FailCast and Begin leave the start flag set, while StrikeHer needs it unset when it
        // loads; resetting the state between stages keeps them independent.
        state.Reset();
    }
}

// The light of a failed cast dies in 0.6 s; a strike reddens the screen at once, and the
// red ebbs to a pulse of at most a seventh per strike; her hit flashes twelve times.
TEST_F(EnchantressBattleStagesTest, PicturesFadeOnTheirTimes)
{
    FailCast();
    float red = 0;
    // Watches frame by frame, because the red has to be read in the very frame the strike lands,
    // before it ebbs. A hundred frames are 5 s.
    for (int i = 0; i < 100 && battle.state == EnchantressBattle::stateWrong && battle.hits == 0; ++i)
        Frame(battle, 0, 0);
    ASSERT_EQ(battle.hits, 1) << "struck within 5 s";
    red = DrawnAlpha("nav.damage");
    EXPECT_GT(red, 0.9f) << "at once";
    ASSERT_TRUE(WaitForState(EnchantressBattle::stateFailed, 5));
    WaitFor(battle, 0.3f);
    // Half of the 0.6 s has gone and a quarter of the light is left, not half: the light follows
    // the square of the remaining share, 0.5 * 0.5.
    EXPECT_NEAR(DrawnAlpha("nav.lightmap"), 0.25f, 0.03f);
    WaitFor(battle, 0.3f);
    EXPECT_EQ(DrawnAlpha("nav.lightmap"), 0);
    // Lets the first red of the strike ebb, so that only the pulse is left. For one strike its
    // peak is 1 / 7, about 0.143, and one second of frames must show it both near that and clearly
    // below.
    WaitFor(battle, 3);
    float most = 0;
    float least = 1;
    for (float t = 0; t < 1; t += step) {
        Frame(battle, 0, 0);
        most = std::max(most, DrawnAlpha("nav.damage"));
        least = std::min(least, DrawnAlpha("nav.damage"));
    }
    EXPECT_LE(most, 1.0f / 7 + 0.005f) << "the pulse of one strike";
    EXPECT_LT(least, most - 0.03f) << "it pulses";

    battle.Stop();
    state.Reset();
    // Twelve flashes within a second take at most 1/12 s each on average. At 0.05 s that is fewer
    // than two frames, and flashes would be missed; at 1/240 s it is about twenty.
    step = 1.0f / 240;
    StrikeHer();
    std::int32_t flashes = 0;
    bool lit = false;
    for (float t = 0; t < 1; t += step) {
        Frame(battle, 0, 0);
        const bool now = DrawnAlpha("nav.lightmap") > 0.5f;
        // A flash is counted when the light climbs past one half, not in each frame it stays
        // there.
        flashes += now && !lit ? 1 : 0;
        lit = now;
    }
    EXPECT_EQ(flashes, 12);
}

// Her hit, a failed cast and a strike on the player shake the view for their times; then
// it is plain again.
TEST_F(EnchantressBattleStagesTest, ShakesForTheirTimesThenThePlainView)
{
    // A point away from the middle also moves when the view turns or scales about its centre,
    // which the middle itself would not show.
    const Vector3 off{300, 200, 0};
    StrikeHer();
    EXPECT_GT(Sway(battle, off, 0.6f), 2) << "her hit";
    // 0.6 + 0.3 = 0.9 s since the hit, just past the 0.85 s of its shake.
    WaitFor(battle, 0.3f);
    EXPECT_LT(Sway(battle, off, 0.3f), 0.01f) << "plain after 0.85 s";

    battle.Stop();
    state.Reset();
    FailCast();
    for (int i = 0; i < 100 && battle.hits == 0; ++i)
        Frame(battle, 0, 0);
    ASSERT_EQ(battle.hits, 1) << "struck within 5 s";
    EXPECT_GT(Sway(battle, off, 0.2f), 2) << "the strike on the player";
    ASSERT_TRUE(WaitForState(EnchantressBattle::stateFailed, 5));
    // The failed cast's shake is measured on the battle's own timer, up to 1.1 s and so just
    // inside its 1.2 s. The next wait goes on to 1.25 s, just outside.
    EXPECT_GT(Sway(battle, off, 1.1f - battle.timer), 2) << "the failed cast";
    WaitFor(battle, 1.25f - battle.timer);
    EXPECT_LT(Sway(battle, off, 0.2f), 0.01f) << "plain after 1.2 s";
    // The still view was watched until about 1.45 s. Finding the state unchanged proves that the
    // calm came from the shake's end and not from a new cast.
    EXPECT_EQ(battle.state, EnchantressBattle::stateFailed);
}

// Her sparks rise; in the victory the ring of clouds rises around her.
TEST_F(EnchantressBattleStagesTest, SparksAndTheVictoryRingRise)
{
    Begin({1, 0, 0, 0, 0, 0, 0, 0});
    WaitFor(battle, 3);
    // Screen y grows downwards, so rising means a negative change.
    EXPECT_LT(ParticleTravel(battle.auraEmitter, 3, [&] { WaitFor(battle, 1); }).y, -1) << "sparks";

    battle.Stop();
    state.Reset();
    SetFlag(u"EnchantressDefeated2");
    battle.Load(WideString(scene), nullptr);
    ASSERT_TRUE(WaitForState(EnchantressBattle::stateStone, 1));
    WaitFor(battle, 1);
    // The mean y of the clouds drawn in the latest frame. With none drawn it would be 0 / 0, which
    // is not a number, and the comparison below would fail instead of passing unnoticed.
    const auto meanHeight = [&] {
        float sum = 0;
        for (std::int32_t i = 0; i < battle.ringEmitter.drawList.count; ++i)
            sum += battle.ringEmitter.drawList[i]->DrawnPosition().y;
        return sum / static_cast<float>(battle.ringEmitter.drawList.count);
    };
    const float early = meanHeight();
    // Seven seconds into the stone state in all, well before the closing scene is asked for at 14
    // s.
    WaitFor(battle, 6);
    EXPECT_LT(meanHeight(), early - 1000) << "the ring";
}

} // namespace
