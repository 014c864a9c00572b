/*
 * Checks how a location picks its hint, draws it and records it on the profile, and the glow on
 * its links and its idle and shiver lines. A test builds the children as markup, enters them
 * through EnterYard, then asks for a hint directly, clicks the mirror or runs updates. Expected
 * streaks aren't stored as numbers: a second effect is started from the same random state and
 * compared point by point. The profile, the voices, the input block and the shiver timer outlive a
 * single case, so the loops put back what they changed before the next one.
 */
#include "Game/core/inputblock.h"
#include "Game/core/voices.h"
#include "Game/effects/hintzoneeffect.h"
#include "Game/setpieces/leprechaun.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/rngtwister.h"
#include "scenenavfixture.h"
#include "support/faketexture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The yard's definition knows the objectives A to D (orders 0 to 3) and the items of the
// shop; its children are the test's.
class SceneNavHintTest : public SceneNavFixture {
protected:
    Voices& voices = *Voices::Instance();

    // Both voice sets hold one line named like the set, so a test can tell from a queue entry's
    // set which line was chosen. A hint timer of zero means the hint is ready, the state from
    // which the tests of IsHintReady start.
    void SetUp() override
    {
        for (const char16_t* set : {u"VO_KeepMoving", u"VO_SorelShiver"}) {
            VoiceSet voiceSet;
            voiceSet.name.Assign(set);
            voiceSet.lines.AddCopy(WideString(set));
            voices.sets.AddCopy(voiceSet);
        }
        GetCurrentProfile()->SetHintTimer(0);
    }

    // Loads a fresh definition for each call, under a name with a running number so that no two
    // loads share one. The state is reset after loading and before entering; whatever a test wants
    // held or set must therefore come after this call.
    void EnterYard(const std::string& children, const std::string& path = "Game/Nav/Yard")
    {
        host.Load(state,
                  Definition("<Yard type=\"nav\" path=\"" + path + "\">" + children + "</Yard>", "<gem/><coin/>",
                             "<objectives><A/><B/><C/><D/></objectives>"),
                  ("yard" + std::to_string(++definitions)).c_str());
        // A failed load leaves EnterYard before Reset and Enter, but the calling test runs on,
        // because a fatal assertion only returns from its own function.
        ASSERT_TRUE(state.IsLoaded());
        state.Reset();
        Enter(nav, u"Yard");
    }

    // An interaction of the spot with a 40 x 40 zone at (x, 100).
    static std::string Act(const char* name, const char* type, int x, const std::string& more = "",
                           const std::string& inside = "")
    {
        // The zone's centre is (x + 20, 120), so x = 100 is expected to be hinted at (120, 120).
        // Extra attributes go in more, child elements such as an award in inside.
        return "<interaction name=\"" + std::string(name) + "\" type=\"" + type + "\" " + more + "><zone x=\""
            + std::to_string(x) + "\" y=\"100\" width=\"40\" height=\"40\"/>" + inside + "</interaction>";
    }
    static std::string Spot(const std::string& acts) { return "<Spot type=\"action\">" + acts + "</Spot>"; }

    // Comes after EnterYard, which loads the items. The name must be one of the definition's, as
    // the result of FindItem is used without a check.
    void Hold(const char16_t* item, std::int32_t count)
    {
        ItemInfo& info = *state.FindItem(WideString(item));
        info.usesPerItem = 1;
        state.AddItems(info, count);
    }

    std::int32_t HintsUsed() { return GetCurrentProfile()->GetStats()->gameHintsUsed; }

    // The hint's streaks are the ones started from beside the mirror at the centre, with
    // the radius, and the same draws.
    void ExpectHintAt(float x, float y, float radius)
    {
        // The generator's state is kept before the hint and put back after it, so that the
        // expected effect draws the very numbers the real one drew. This works only while Hint
        // draws nothing before it starts the streaks; an earlier draw there would shift every
        // later one.
        RNGTwister before;
        before.CopyFrom(globalRng);
        ASSERT_TRUE(nav.Hint(true));
        ASSERT_TRUE(nav.hintZone.IsActive());
        globalRng.CopyFrom(before);
        HintZoneEffect expected;
        const Vector3 from{196, 768, 4000};
        const Vector3 to{x, y, 48000};
        expected.Start(0, &from, &to, radius, 0, 0);
        // The counts are asserted before the elements are indexed, here for the streaks and below
        // for their points.
        ASSERT_EQ(nav.hintZone.streaks.count, expected.streaks.count);
        for (std::int32_t k = 0; k < expected.streaks.count; ++k) {
            const HintZoneEffect::Streak& got = nav.hintZone.streaks[k];
            const HintZoneEffect::Streak& want = expected.streaks[k];
            EXPECT_EQ(got.target.x, want.target.x);
            EXPECT_EQ(got.target.y, want.target.y);
            ASSERT_EQ(got.points.count, want.points.count);
            for (std::int32_t i = 0; i < want.points.count; ++i) {
                const Vector3& a = got.points[i].position;
                const Vector3& b = want.points[i].position;
                // Exact equality is right for these floats, since both sides come from the same
                // calculation on the same input. The assertion ends the comparison at the first
                // differing point rather than reporting all that follow.
                ASSERT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << "streak " << k << " point " << i;
            }
        }
    }
};

// Each case lists candidates in an order that would mislead a search for the first or the last
// one, and gives the centre of the one that must win.
TEST_F(SceneNavHintTest, PicksTheMostUsefulOpenInteraction)
{
    // The solid pixels are columns 2 and 3 of rows 0 and 1. With the zone at (600, 100) their box
    // runs from (602, 100) to (604, 102), so its centre is (603, 101), not the centre of the whole
    // image at (602, 102).
    AddMask("spot.mask", 4, 4, {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0});
    const std::string award = "<award inventory=\"coin\"/>";
    struct Case {
        const char* what;
        std::string children;
        std::int32_t gems;
        float x, y; // the hinted centre; x below 0: nothing shown
    };
    // The drop asks for two gems: with one it is passed over for the award at 200 + 20 = 220, with
    // two it comes before that award. Among objectives B wins with order 1 against 2 and 3, and an
    // interaction without one loses to C. The Den is hinted at its own zone, 500 + 30 = 530, and
    // not at the click inside it.
    const Case cases[] = {
        {"a drop held below its count", Spot(Act("Drop", "drop", 100, "item=\"gem\" count=\"2\"") + Act("Award", "click", 200, "", award)),
         1, 220, 120},
        {"a drop held in full", Spot(Act("Drop", "drop", 100, "item=\"gem\" count=\"2\"") + Act("Award", "click", 200, "", award)),
         2, 120, 120},
        {"an item award over a click and a show",
         Spot(Act("Show", "show", 100) + Act("Click", "click", 200) + Act("Award", "click", 300, "", award)
              + Act("Click2", "click", 400)),
         0, 320, 120},
        {"a click over a show", Spot(Act("Show", "show", 100) + Act("Click", "click", 200) + Act("Show2", "show", 300)),
         0, 220, 120},
        {"the lower objective", Spot(Act("Late", "click", 100, "obj=\"D\"") + Act("Early", "click", 200, "obj=\"B\"")
                                     + Act("Later", "click", 300, "obj=\"C\"")),
         0, 220, 120},
        {"no objective gives way", Spot(Act("None", "click", 100) + Act("Some", "click", 200, "obj=\"C\"")), 0, 220, 120},
        {"none and event are never hinted", Spot(Act("Quiet", "none", 100) + Act("Flag", "event", 200, "event=\"Flag\"")), 0,
         -1, -1},
        {"a search's own zone", "<Den type=\"hob\" path=\"Game/Hob/Den\"><zone x=\"500\" y=\"500\" width=\"60\" height=\"60\"/>"
                                + Act("Find", "click", 100) + "</Den>",
         0, 530, 530},
        {"a zone image's solid box", Spot("<interaction name=\"Masked\" type=\"click\"><zone mask=\"spot.mask\" x=\"600\" "
                                          "y=\"100\" width=\"4\" height=\"4\"/></interaction>"),
         0, 603, 101},
        {"without any zone", Spot("<interaction name=\"Bare\" type=\"click\"/>"), 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnterYard(c.children);
        if (c.gems > 0)
            Hold(u"gem", c.gems);
        // With nothing to show, Hint returns false and puts up the hint button instead of the
        // streaks.
        if (c.x < 0) {
            EXPECT_FALSE(nav.Hint(true));
            EXPECT_FALSE(nav.hintZone.IsActive());
            EXPECT_TRUE(nav.hintButton.IsActive());
            continue;
        }
        // With false, Hint only answers whether there is something to hint; with true it also
        // shows it.
        EXPECT_TRUE(nav.Hint(false));
        EXPECT_FALSE(nav.hintZone.IsActive()) << "asking shows nothing";
        ExpectHintAt(c.x, c.y, 100);
        // Streaks still running would break the next case's check that asking alone shows nothing.
        nav.hintZone.Stop();
    }
}

TEST_F(SceneNavHintTest, AnOpenBattleIsHintEnough)
{
    // The click at 100 could be hinted by itself, so it is the interaction named Battle that holds
    // the streaks back. Hint still returns true, and no hint is counted as used.
    EnterYard(Spot(Act("Click", "click", 100) + Act("Battle", "click", 200)));
    const std::int32_t used = HintsUsed();
    EXPECT_TRUE(nav.Hint(true));
    EXPECT_FALSE(nav.hintZone.IsActive());
    EXPECT_FALSE(nav.hintButton.IsActive());
    EXPECT_EQ(HintsUsed(), used);
}

// The radius is half the zone's diagonal, kept between 100 and 120. A 100 x 50 zone has about 56
// and is raised to 100, 200 x 100 has about 112 and stays, 300 x 200 has about 180 and is cut to
// 120.
TEST_F(SceneNavHintTest, TheStreaksCircleTheZoneAndUseTheHint)
{
    AddSound("sfx.hintused_glass");
    const struct {
        int width, height;
        float radius;
    } cases[] = {{100, 50, 100}, {200, 100, std::sqrt(100.0f * 100 + 50 * 50)}, {300, 200, 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EnterYard(Spot("<interaction name=\"Click\" type=\"click\"><zone x=\"200\" y=\"200\" width=\""
                       + std::to_string(c.width) + "\" height=\"" + std::to_string(c.height) + "\"/></interaction>"));
        // Read before ExpectHintAt, because that call is what asks for the hint and uses it up.
        const std::int32_t used = HintsUsed();
        ExpectHintAt(200 + c.width / 2.0f, 200 + c.height / 2.0f, c.radius);
        EXPECT_EQ(HintsUsed(), used + 1);
        EXPECT_FALSE(GetCurrentProfile()->IsHintReady());
        EXPECT_EQ(sound.Playing().back().name, "sfx.hintused_glass");
        sound.sound.StopAll();
        GetCurrentProfile()->SetHintTimer(0);
    }
}

TEST_F(SceneNavHintTest, TheMirrorAsksForAHint)
{
    // The glass is added before the yard is entered. The pointer then rests elsewhere for a frame,
    // so the click on the mirror is a move, a press and a release.
    host.loader.AddResource(new FakeTexture("ui_inventory", 1024, 1024)); // the mirror's glass
    EnterYard(Spot(Act("Click", "click", 100)));
    Frame(600, 600);
    Frame(197, 691, true);
    Frame(197, 691);
    EXPECT_TRUE(nav.hintZone.IsActive());
    EXPECT_FALSE(GetCurrentProfile()->IsHintReady());
}

TEST_F(SceneNavHintTest, NothingToHintSaysSoAndKeepsTheHint)
{
    // The sound lasts 1 s, so the first one is still playing 0.6 s later and both can be counted.
    // At 0.3 s the second failure must stay silent.
    AddSound("sfx.hintfail", 1);
    const struct {
        float apart;
        std::size_t sounds;
    } cases[] = {{0.6f, 2}, {0.3f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.apart);
        EnterYard("");
        voices.queue.Clear();
        const std::int32_t used = HintsUsed();
        EXPECT_FALSE(nav.Hint(true));
        sound.Step(c.apart);
        EXPECT_FALSE(nav.Hint(true));
        std::size_t fails = 0;
        for (const auto& play : sound.Playing())
            fails += play.name == "sfx.hintfail" ? 1 : 0;
        EXPECT_EQ(fails, c.sounds);
        EXPECT_TRUE(nav.hintButton.IsActive());
        EXPECT_EQ(nav.hintButton.centre.x, 1086);
        EXPECT_EQ(nav.hintButton.centre.y, 692);
        EXPECT_EQ(nav.hintButton.baseRadius, 48);
        // The entry at the head is read next, which needs a queue that isn't empty.
        ASSERT_GE(voices.queue.Count(), 1);
        EXPECT_EQ(Text(voices.sets[voices.queue[voices.queue.head].set].name), u"VO_KeepMoving");
        EXPECT_EQ(HintsUsed(), used);
        EXPECT_TRUE(GetCurrentProfile()->IsHintReady());
        // Sounds left playing would be counted among the next case's failures.
        sound.sound.StopAll();
    }
}

class SceneNavHighlightsTest : public SceneNavHintTest {
protected:
    // Builds count links named by prefix and index. The zones are 8 wide and start 10 apart, so
    // they never overlap: number 2 covers 20 to 28. A count of zero gives an empty string.
    static std::string Links(const char* type, int count, const char* prefix)
    {
        std::string links;
        for (int i = 0; i < count; ++i)
            links += "<" + std::string(prefix) + std::to_string(i) + " type=\"" + type + "\" path=\"Game/X/" + prefix
                + std::to_string(i) + "\"><zone x=\"" + std::to_string(10 * i) + "\" y=\"10\" width=\"8\" height=\"8\"/></"
                + prefix + std::to_string(i) + ">";
        return links;
    }
};

// Searches and puzzles draw on one limit of 50: 25 and 25 fit, while 25 and 26 make 51 and fail
// although neither kind comes near 50 alone.
TEST_F(SceneNavHighlightsTest, FiftyLinksToSearchesAndPuzzlesAtMost)
{
    const struct {
        int searches, puzzles;
        bool fits;
    } cases[] = {{50, 0, true}, {25, 25, true}, {25, 26, false}, {0, 51, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.searches) + " + " + std::to_string(c.puzzles));
        try {
            EnterYard(Links("hob", c.searches, "Hob") + Links("puzzle", c.puzzles, "Puzzle"));
            // Reached only when entering threw nothing; the handler checks the opposite. Together
            // they make a missing exception fail as surely as an unexpected one.
            EXPECT_TRUE(c.fits);
        } catch (const Exception& error) {
            EXPECT_FALSE(c.fits);
            EXPECT_STREQ(error.message, "Not enough highlight effects for the number of actions in Yard");
            EXPECT_STREQ(error.sourceFile, "Source/Game/scene_nav");
            EXPECT_EQ(error.line, 1763);
        }
    }
}

TEST_F(SceneNavHighlightsTest, EachOpenLinkGlowsAndGlowsAgain)
{
    AddMask("well.mask", 4, 4, std::vector<std::uint8_t>(16, 255));
    // One index runs through searches and puzzles together, in order of listing, and picks the
    // element in the list of the link's kind: Den is 0, Chest 1, Shut 2, Flat 3. The Mill, a plain
    // location, takes no index. Shut is dark because it is locked, Flat because its zone has no
    // width.
    EnterYard("<Den type=\"hob\" path=\"Game/Hob/Den\"><zone x=\"10\" y=\"10\" width=\"50\" height=\"50\"/></Den>"
              "<Mill type=\"nav\" path=\"Game/Nav/Mill\"><zone x=\"10\" y=\"10\" width=\"50\" height=\"50\"/></Mill>"
              "<Chest type=\"puzzle\" path=\"Game/Puzzle/Chest\"><zone mask=\"well.mask\" x=\"100\" y=\"10\" "
              "width=\"4\" height=\"4\"/></Chest>"
              "<Shut type=\"puzzle\" path=\"Game/Puzzle/Shut\"><zone x=\"200\" y=\"10\" width=\"50\" height=\"50\"/>"
              "<requires event=\"Opened\" lock=\"true\"/></Shut>"
              "<Flat type=\"hob\" path=\"Game/Hob/Flat\"><zone x=\"300\" y=\"10\" width=\"0\" height=\"50\"/></Flat>"
              + Events({"Opened"}));
    const auto glowing = [this](const auto& list) {
        std::vector<bool> on;
        for (int i = 0; i < 5; ++i)
            on.push_back(list.elements[i]->IsActive());
        return on;
    };
    EXPECT_EQ(glowing(nav.minigameHighlights), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(glowing(nav.puzzleHighlights), (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(nav.puzzleHighlights.elements[1]->GetDepth(), 50);

    // A highlight that has ended is started again by the next frame as long as its link is open.
    nav.minigameHighlights.elements[0]->Stop();
    Frame(600, 600);
    EXPECT_TRUE(nav.minigameHighlights.elements[0]->IsActive());

    state.SetEvent(WideString(u"Opened"), true);
    Frame(600, 600);
    EXPECT_TRUE(nav.puzzleHighlights.elements[2]->IsActive()) << "unlocked";
}

// The line is due after more than 30 s with nothing to hint, no focus event unset, the panel idle
// and input free; each case but the first breaks one of these.
TEST_F(SceneNavHintTest, TheIdleLineComesOnceWhereNothingIsLeft)
{
    const auto keepMoving = [this] { return voices.queue.Count(); };
    Timer second;
    // One second in the timer's ticks, rounded to a whole number, so an update stands for a
    // second.
    second.deltaTicks = std::llround(1.0 / second.secondsPerTick);
    const struct {
        const char* what;
        std::string children;
        std::function<void()> each; // before every update
        bool plays;
    } cases[] = {
        {"nothing left", "", [] {}, true},
        {"something to hint", Spot(Act("Click", "click", 100)), [] {}, false},
        {"a focus event unset", Spot("<interaction name=\"Look\" type=\"event\" event=\"Seen\" focusEvent=\"Seen\"/>"),
         [] {}, false},
        {"the panel busy", "", [this] { nav.panel.guide.Open(); }, false},
        {"input blocked", "", [] { BlockInput(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EnterYard(c.children);
        voices.queue.Clear();
        for (int i = 0; i < 30; ++i) {
            // Repeated before each update so that the panel or the input stays busy for the whole
            // 70 s.
            c.each();
            nav.Update(second);
        }
        EXPECT_EQ(keepMoving(), 0) << "not before 30 s";
        // These bring the total to 70 s. A line repeated every 30 s would have come twice by then,
        // so a count of one shows that it plays once.
        for (int i = 0; i < 40; ++i) {
            c.each();
            nav.Update(second);
        }
        EXPECT_EQ(keepMoving(), c.plays ? 1 : 0);
        EXPECT_EQ(nav.idleLinePlayed, c.plays);
        // Undoes what the busy and blocked cases left behind, or the next case would begin with
        // it.
        nav.panel.guide.Stop();
        CountDownInputBlock();
        CountDownInputBlock();
    }
}

// The paths are matched with their case: Coldpass and Cave are cold, ColdPass and cave aren't.
// Three seconds of silence are enough, one and a half are not.
TEST_F(SceneNavHintTest, TheColdMakesHerShiverAfterASilence)
{
    const struct {
        const char* path;
        float silence;
        bool shivers;
    } cases[] = {{"Game/Nav/Cave", 3, true},      {"Game/Nav/Cave", 1.5f, false},   {"Game/Nav/ColdPass", 3, false},
                 {"Game/Nav/Coldpass", 3, true},  {"Game/Puzzle/IceDoor", 3, true}, {"Game/Nav/cave", 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.silence));
        // The timer is static and survives entering another location; without this the 45 to 70 s
        // drawn by an earlier case would keep the next one quiet.
        SceneNav::ResetShiverTimer();
        EnterYard("", c.path);
        nav.varrokZoom.Stop(); // the cave's encounter would block the input
        nav.idleLinePlayed = true; // the shiver alone
        voices.queue.Clear();
        voices.silenceTime = c.silence;
        Frame(600, 600);
        ASSERT_EQ(voices.queue.Count(), c.shivers ? 1 : 0);
        if (!c.shivers)
            continue;
        const VoiceQueueEntry& shiver = voices.queue[voices.queue.head];
        EXPECT_EQ(Text(voices.sets[shiver.set].name), u"VO_SorelShiver");
        EXPECT_GE(shiver.delay, 1);
        EXPECT_LT(shiver.delay, 2);
        EXPECT_GE(SceneNav::shiverTimer, 45);
        EXPECT_LT(SceneNav::shiverTimer, 70);
        voices.queue.Clear();
        // The first wait stops half a second short of the timer, the second runs half a second
        // past it: with 50 s drawn they are 49.5 s and 1 s. So long a wait also passes the idle
        // line's 30 s, which is why that line was marked as played.
        Timer wait;
        wait.deltaTicks = std::llround((SceneNav::shiverTimer - 0.5) / wait.secondsPerTick);
        nav.Update(wait);
        EXPECT_EQ(voices.queue.Count(), 0);
        wait.deltaTicks = std::llround(1.0 / wait.secondsPerTick);
        nav.Update(wait);
        EXPECT_EQ(voices.queue.Count(), 1) << "the next one";
    }
}

// Hiding, the leprechaun's hint is the 256 x 256 square on the solid box of his place's
// mask, its corner on whole pixels; standing, the interaction's own zone.
TEST_F(SceneNavHintTest, TheHiddenLeprechaunIsHintedAtHisShadow)
{
    // The solid pixels span x 4 to 10 and y 6 to 10, a box of 7 x 5 whose centre lies 3.5 and 2.5
    // from its corner.
    std::vector<std::uint8_t> alphas(20 * 20, 0);
    for (int y = 6; y < 11; ++y)
        for (int x = 4; x < 11; ++x)
            alphas[static_cast<std::size_t>(y * 20 + x)] = 255;
    AddMask("nav.mask.shadow2", 20, 20, alphas);
    EnterYard("<leprechaun type=\"action\" class=\"Action_Leprechaun\">" + Act("Call", "click", 100, "level=\"0\"")
              + Act("Shadow1", "custom", 900, "level=\"1\"") + "</leprechaun>");
    // Completing Call takes him from level 0 to level 1, where Shadow1 is the open interaction.
    state.InteractionComplete(WideString(u"leprechaun"), WideString(u"Call"));
    // The cast gives null for an action of another class, so the assertion also checks that the
    // class attribute was honoured.
    Leprechaun* leprechaun = nullptr;
    for (const auto& action : nav.actions)
        if (action->IsActive() && action->GetSceneName().Equals(u"leprechaun"))
            leprechaun = dynamic_cast<Leprechaun*>(action.get());
    ASSERT_NE(leprechaun, nullptr);

    // The state is set by hand, so the two hints differ in nothing but his standing or hiding.
    leprechaun->state = Leprechaun::stateStanding;
    ExpectHintAt(920, 120, 100);
    GetCurrentProfile()->SetHintTimer(0);

    leprechaun->state = Leprechaun::stateHiding;
    leprechaun->hidingPlace = 1;
    // Across, 854 + 4 + 3.5 - 128 = 733.5 is cut to 733 and gives the centre 861; down, 221.5 is
    // cut to 221 and gives 349. Half the diagonal of the 256 square is about 181, hence the upper
    // radius of 120.
    ExpectHintAt(std::trunc(854 + 4 + 3.5f - 128) + 128, std::trunc(341 + 6 + 2.5f - 128) + 128, 120);
}

} // namespace
