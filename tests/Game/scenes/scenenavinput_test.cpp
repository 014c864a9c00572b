/*
 * Drives a location with the pointer and checks who gets a click: the scene itself, an action, a
 * link to another place, the hint mirror or a decoration. Tests enter a location, run frames at a
 * point with or without the button, and read the result from the pending location, the scene's
 * state, the events and items, and the sounds playing. A click that travels sets the pending
 * location and moves the scene from interactive to leaving, so a click that must be ignored is
 * shown by both staying as they were. Footsteps use a static channel and the global random
 * generator, which the tests reset or copy so that cases don't affect each other.
 */
#include "Game/core/inputblock.h"
#include "Game/core/voices.h"
#include "Game/gameui/tutorial.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Win32/fmodsound.h"
#include "Strevan/Win32/soundsample.h"
#include "scenenavfixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

class SceneNavInputTest : public SceneNavFixture {
protected:
    // A voice set of one line of the same name.
    static void AddVoiceSet(const char16_t* name)
    {
        VoiceSet set;
        set.name.Assign(name);
        set.lines.AddCopy(WideString(name));
        Voices::Instance()->sets.AddCopy(set);
    }
    // Gives the set of the entry at the queue's head, or an empty string for an empty queue.
    // Entries hold an index into the sets, not a name, hence the double lookup.
    static std::u16string QueuedSet()
    {
        const Voices& voices = *Voices::Instance();
        if (voices.queue.Count() == 0)
            return u"";
        return Text(voices.sets[voices.queue[voices.queue.head].set].name);
    }

    // Turns the order into names so that a failed comparison shows readable text instead of
    // pointers.
    std::vector<std::u16string> OrderedNames()
    {
        std::vector<std::u16string> names;
        for (IAction* action : nav.OrderedActions())
            names.push_back(Text(action->GetSceneName()));
        return names;
    }
};

TEST_F(SceneNavInputTest, TakesNoInputWhileSomethingElseHoldsTheScene)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"a tutorial page", [this] {
             // The page shows only once a frame has run, so the frame comes before the check. That
             // assertion returns from the lambda alone, not from the test.
             StartTutorialPage();
             Frame(0, 0);
             ASSERT_TRUE(nav.tutorial.IsShowing());
         }},
        {"not yet interactive", [this] { nav.state = SceneNav::stateEntered; }},
        {"leaving", [this] { nav.state = SceneNav::stateLeaving; }},
        {"a travel pending", [this] { state.GetPendingLocation().Assign(u"Tower"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Entered anew for each case, so a state or pending location forced by the one before is
        // gone.
        EnterSquare();
        Frame(0, 0);
        c.arrange();
        // Both values are read after arranging, since arranging changes them: the pending Tower
        // must remain Tower and not turn into the cellar.
        const std::u16string pending = Text(state.GetPendingLocation());
        const std::int32_t before = nav.state;
        Point(240, 140, true); // over the cellar
        // Input is handled without an update, so a change found below can only come from the
        // click.
        nav.HandleInput();
        EXPECT_EQ(Text(state.GetPendingLocation()), pending);
        EXPECT_EQ(nav.state, before);
    }
}

// Greater depth comes first, and equal depths keep the order of listing: B and C at 5, then D at
// 2, then A at 0.
TEST_F(SceneNavInputTest, OrdersTheActionsFromTheFrontMostBack)
{
    EnterLocation("<A type=\"action\" class=\"Action_InScene\" depth=\"0\"/>"
                  "<B type=\"action\" class=\"Action_InScene\" depth=\"5\"/>"
                  "<C type=\"action\" class=\"Action_InScene\" depth=\"5\"/>"
                  "<D type=\"action\" class=\"Action_InScene\" depth=\"2\"/>");
    EXPECT_EQ(OrderedNames(), (std::vector<std::u16string>{u"B", u"C", u"D", u"A"}));
}

TEST_F(SceneNavInputTest, ABusyZoomStopsTheOthersTextsAndTheHintMirror)
{
    host.loader.AddResource(new FakeTexture("ui_inventory", 1024, 1024)); // the mirror's glass
    EnterSquare();
    // The hint is ready, so the mirror's silence below can't be put down to a timer still running.
    GetCurrentProfile()->SetHintTimer(0);
    const std::int32_t used = GetCurrentProfile()->GetStats()->gameHintsUsed;
    // The click opens the window, whose zoom then keeps it busy for the rest of the test.
    Frame(320, 320, true);
    ASSERT_TRUE(Window().IsBusy());
    // The text is put up directly, to be there when the busy zoom has to clear it.
    Stall().helpText.ShowFullScreen(u"A stall", 0);
    Frame(197, 691, true);
    Frame(197, 691);
    EXPECT_FALSE(Stall().helpText.IsActive());
    EXPECT_FALSE(nav.hintZone.IsActive());
    // The hint button is what a failed hint puts up. With neither it nor the streaks showing, the
    // mirror wasn't asked at all.
    EXPECT_FALSE(nav.hintButton.IsActive());
    EXPECT_EQ(GetCurrentProfile()->GetStats()->gameHintsUsed, used);
    EXPECT_TRUE(Window().IsBusy());
}

// Two stalls take the gem on the same spot; the front one listed last.
TEST_F(SceneNavInputTest, OnlyTheFrontMostTakerIsOfferedTheDrop)
{
    // Both interactions have the same item, zone and name, so depth is the one thing that can
    // decide between them.
    const std::string drop = "<interaction name=\"Drop\" type=\"drop\" item=\"gem\">"
                             "<zone x=\"400\" y=\"400\" width=\"40\" height=\"40\"/></interaction>";
    EnterLocation("<Back type=\"action\" class=\"Action_InScene\" depth=\"3\">" + drop + "</Back>"
                  "<Front type=\"action\" class=\"Action_InScene\" depth=\"7\">" + drop + "</Front>");
    Buy(u"Gem");
    HoldFirstItem();
    Frame(420, 420, true);
    // Completion is tracked by scene and interaction together, which tells the two drops of the
    // same name apart.
    EXPECT_TRUE(state.FindInteraction(WideString(u"Front"), WideString(u"Drop"))->done);
    EXPECT_FALSE(state.FindInteraction(WideString(u"Back"), WideString(u"Drop"))->done);
    EXPECT_EQ(state.GetItemCount(WideString(u"gem")), 0);
}

TEST_F(SceneNavInputTest, TheHeldItemShowsOverATakerOnlyOnEasy)
{
    const struct {
        std::int32_t difficulty;
        bool shows;
    } cases[] = {{0, true}, {1, false}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        EnterSquare();
        // The difficulty belongs to the profile, so each case sets its own before the item is
        // held.
        GetCurrentProfile()->SetDifficulty(c.difficulty);
        Buy(u"Gem");
        HoldFirstItem();
        Frame(320, 320); // the closed window takes the gem
        EXPECT_EQ(Bar().overTarget, c.shows);
        // Moving off the taker must clear the mark even on easy, where it was just set.
        Frame(600, 600);
        EXPECT_FALSE(Bar().overTarget);
        Frame(600, 600, true);
    }
}

// The yard's links: a mill on the left, a den and two puzzles on it, a cart whose
// pointing interaction lies over the mill.
TEST_F(SceneNavInputTest, TheLinkUnderThePointerShowsItsCursorAndTravels)
{
    // A link's help text is the string variable Loc_ followed by its name. Only the four links
    // that a case travels to are defined.
    for (const char16_t* name : {u"Mill", u"Den", u"High", u"First"}) {
        WideString key;
        key.Format(u"Loc_%ls", name);
        WideString text;
        text.Format(u"The %ls", name);
        DefineStringVar(key.data, text.data);
    }
    // A step on wood is one of eight sounds, 00 to 07. All must exist, as the random choice may
    // fall on any of them.
    for (int i = 0; i < 8; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "nav.sfx.walk_wood%02d", i);
        AddSound(name);
    }
    struct Case {
        const char* what;
        std::string children;
        int x, y;
        const char16_t* travel; // null: none
        std::int32_t cursor;
    };
    // The zone covers 100 to 300 both ways, and the other links and the cart lie within it, so the
    // cases test what wins over it. Its cursor nav_w is expected as the sixth after
    // cursorNavNorth.
    const std::string mill = "<Mill type=\"nav\" path=\"Game/Nav/Mill\" cursor=\"nav_w\" travelSound=\"wood\">"
                             "<zone x=\"100\" y=\"100\" width=\"200\" height=\"200\"/></Mill>";
    // The zone covers 150 to 200, so a pointer at (160, 160) is over every puzzle of the case and
    // over the mill if there is one.
    const auto puzzle = [](const char* name, const char* extra, const std::string& inside = "") {
        return std::string("<") + name + " type=\"puzzle\" path=\"Game/Puzzle/" + name + "\" " + extra
            + "><zone x=\"150\" y=\"150\" width=\"50\" height=\"50\"/>" + inside + "</" + name + ">";
    };
    // A search or an open puzzle wins over the location beneath it, whichever is listed first. Low
    // is listed before High but loses by depth, 3 against 7. A complete puzzle lets the mill
    // through, while a locked one does nothing. The cart's interaction blocks the mill unless its
    // cursor is "default", in which case the pointer falls through.
    const Case cases[] = {
        {"a lone location", mill, 120, 120, u"Mill", cursorNavNorth + 6},
        {"a search over it", mill + "<Den type=\"hob\" path=\"Game/Hob/Den\"><zone x=\"110\" y=\"110\" width=\"20\" height=\"20\"/></Den>",
         120, 120, u"Den", cursorSearch},
        {"the deeper puzzle", puzzle("Low", "depth=\"3\"") + puzzle("High", "depth=\"7\"") + mill, 160, 160, u"High",
         cursorInteract},
        {"the first of equal depth", puzzle("First", "depth=\"5\"") + puzzle("Second", "depth=\"5\""), 160, 160,
         u"First", cursorInteract},
        {"a complete puzzle", mill + puzzle("Done", ""), 160, 160, u"Mill", cursorNavNorth + 6},
        {"a locked puzzle", puzzle("Shut", "", "<requires event=\"Opened\" lock=\"true\"/>") + Events({"Opened"}),
         160, 160, nullptr, cursorDefault},
        {"an open pointing interaction", mill + "<Cart type=\"action\"><interaction name=\"Push\" type=\"click\">"
                                                "<zone x=\"200\" y=\"200\" width=\"20\" "
                                                "height=\"20\"/></interaction></Cart>",
         210, 210, nullptr, cursorDefault},
        {"an interaction without a cursor", mill + "<Cart type=\"action\"><interaction name=\"Push\" type=\"click\" "
                                                  "cursor=\"default\">"
                                                  "<zone x=\"200\" y=\"200\" width=\"20\" height=\"20\"/>"
                                                  "</interaction></Cart>",
         210, 210, u"Mill", cursorNavNorth + 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnterLocation(c.children);
        // Only one case has a puzzle called Done; elsewhere FindScene returns null and nothing is
        // completed.
        if (state.FindScene(WideString(u"Done")))
            state.SceneComplete(WideString(u"Done"));
        // The first frame only points, so cursor and help text are checked before the click makes
        // the scene leave.
        Frame(c.x, c.y);
        EXPECT_EQ(mouse.cursorType, c.cursor);
        // The mill alone has a travelSound, so only a trip there makes a step.
        const bool toMill = c.travel && std::u16string(c.travel) == u"Mill";
        // Every link travelled to names its place, search or puzzle.
        EXPECT_EQ(nav.helpText.IsActive(), c.travel != nullptr);
        if (c.travel) {
            EXPECT_EQ(Text(nav.helpText.GetText()), u"The " + std::u16string(c.travel));
        }
        Frame(c.x, c.y, true);
        EXPECT_EQ(Text(state.GetPendingLocation()), c.travel ? c.travel : u"");
        EXPECT_EQ(nav.state, c.travel ? SceneNav::stateLeaving : SceneNav::stateInteractive);
        const auto playing = sound.Playing();
        EXPECT_EQ(playing.size(), toMill ? 1u : 0u) << "a step";
        if (toMill && !playing.empty()) {
            // Compares only the beginning of the name, because the last digit is drawn at random.
            EXPECT_EQ(playing[0].name.rfind("nav.sfx.walk_wood0", 0), 0u);
        }
        sound.sound.StopAll();
        // The channel is static. Left set, it would count as a step still under way and could
        // silence the next case's.
        SceneNav::footstepChannel = -1;
    }
}

// Nothing is entered here, so this plays at the location the fixture starts with. The click is
// answered with the name, yet no travel becomes pending and the scene stays interactive.
TEST_F(SceneNavInputTest, ALockedLocationShowsItsNameButStays)
{
    DefineStringVar(u"Loc_Tower", u"The tower");
    Frame(120, 120, true);
    EXPECT_EQ(Text(nav.helpText.GetText()), u"The tower");
    EXPECT_EQ(state.GetPendingLocation().count, 0);
    EXPECT_EQ(nav.state, SceneNav::stateInteractive);
}

// An ordinary search such as Den sets a pending location. Here the book opens within the scene and
// the panel is hidden, but the scene still counts as leaving, so it takes no further clicks.
TEST_F(SceneNavInputTest, TheBookSearchesOpenInTheStorybook)
{
    EnterLocation("<find15_hansel type=\"hob\" path=\"Game/Hob/Hansel\"><zone x=\"100\" y=\"100\" width=\"50\" "
                  "height=\"50\"/></find15_hansel>");
    Frame(120, 120, true);
    EXPECT_TRUE(nav.book.IsActive());
    EXPECT_FALSE(nav.panel.IsVisible());
    EXPECT_EQ(state.GetPendingLocation().count, 0);
    EXPECT_EQ(nav.state, SceneNav::stateLeaving);
}

TEST_F(SceneNavInputTest, MrBeaksCastleLineWaitsForItsEventAndASilence)
{
    AddVoiceSet(u"VO_MrBeak_CastleClick");
    const struct {
        float silence;
        bool eventSet;
        const char16_t* queued;
    } cases[] = {{1, false, u""}, {1, true, u"VO_MrBeak_CastleClick"}, {0.2f, true, u""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.silence);
        EnterLocation("<mrbeak_castlevo type=\"action\"><zone x=\"100\" y=\"100\" width=\"50\" height=\"50\"/>"
                      "</mrbeak_castlevo>"
                      + Events({"MrBeakCastleVO", "HelpMrBeakHome"}));
        // Set in every case, so the results differ only by the castle event and the silence.
        state.SetEvent(WideString(u"HelpMrBeakHome"), true);
        state.SetEvent(WideString(u"MrBeakCastleVO"), c.eventSet);
        Voices::Instance()->queue.Clear();
        Voices::Instance()->silenceTime = c.silence;
        Frame(120, 120, true);
        EXPECT_EQ(QueuedSet(), c.queued);
        // True in all three cases. The first starts with the event unset and ends with it set but
        // nothing queued; the line itself comes only when the event was set before the click.
        EXPECT_EQ(state.IsEventSet(WideString(u"MrBeakCastleVO")), c.eventSet || c.silence > 0.2f);
        if (!std::u16string(c.queued).empty()) {
            EXPECT_FLOAT_EQ(Voices::Instance()->queue[Voices::Instance()->queue.head].delay, 0.15f);
        }
    }
}

// A coin to click and a cellar to travel to, at a location of the story.
class SceneNavPiecesInputTest : public SceneNavFixture {
protected:
    // The cave's encounter is over before entering; the events given are set after.
    void EnterAt(const std::string& path, std::initializer_list<const char16_t*> events)
    {
        LoadScenes("<Yard type=\"nav\" path=\"" + path + "\">"
                   "<Stall type=\"action\" class=\"Action_InScene\">"
                   "<interaction name=\"Coin\" type=\"click\"><zone x=\"10\" y=\"10\" width=\"20\" height=\"20\"/>"
                   "<award inventory=\"coin\"/></interaction></Stall>"
                   "<Cellar type=\"nav\" path=\"Game/Nav/Cellar\" x=\"200\" y=\"100\" width=\"50\" height=\"50\"/>"
                   "</Yard>" +
                   Events({"CottageEnchantressShown", "CaveVarrokSeen", "CaveVarrokFreed"}));
        // These come before entering so that the cave finds its encounter over. The caller's
        // events come after, when the scene is already running and can react to them.
        state.SetEvent(WideString(u"CaveVarrokSeen"), true);
        state.SetEvent(WideString(u"CaveVarrokFreed"), true);
        Enter(nav, u"Yard");
        for (const char16_t* event : events)
            state.SetEvent(WideString(event), true);
        // Two frames let whatever the events start get under way before the first click.
        RunFrame(nav);
        RunFrame(nav);
    }
    void Click(int x, int y)
    {
        // Waits the block out, since a click made while input is blocked would be lost and look
        // like one kept from the scene. The press is followed by a frame with the button up, so
        // the next click is a new press.
        while (IsInputBlocked())
            CountDownInputBlock();
        Frame(x, y, true);
        Frame(x, y);
    }
    void RightClick(int x, int y)
    {
        while (IsInputBlocked())
            CountDownInputBlock();
        Point(x, y);
        // A press is a button down now and up in the frame before, so both are set by hand.
        // NextFrame then moves the mouse on, and the button is let go for the next call.
        mouse.previousButtons[MouseDevice::buttonRight] = 0;
        mouse.buttons[MouseDevice::buttonRight] = 1;
        nav.HandleInput();
        nav.Update(frame);
        mouse.NextFrame();
        mouse.buttons[MouseDevice::buttonRight] = 0;
    }
};

TEST_F(SceneNavPiecesInputTest, AnAppearanceKeepsEveryClickFromTheScene)
{
    struct Case {
        const char* path;
        std::initializer_list<const char16_t*> events;
        bool appearance;
    };
    // The cottage needs its event for the appearance, and the case without it shows that both
    // clicks do work there. The hut has its appearance with no event set.
    const Case cases[] = {
        {"Game/Nav/CottageInterior", {}, false},
        {"Game/Nav/CottageInterior", {u"CottageEnchantressShown"}, true},
        {"Bonus/Nav/WitchHut", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.appearance ? " with its appearance" : ""));
        state.Reset();
        EnterAt(c.path, c.events);
        // Asserted first, because without the appearance in the expected state the clicks below
        // would prove nothing.
        ASSERT_EQ(nav.enchantressCottage.IsRunning() || nav.enchantressHut.IsShowing(), c.appearance);
        // (15, 15) lies in the coin's zone of 10 to 30, and (220, 120) in the cellar's, 200 to 250
        // across and 100 to 150 down. One click tests an action, the other a link.
        Click(15, 15);
        EXPECT_EQ(state.GetItemCount(WideString(u"coin")), c.appearance ? 0 : 1);
        Click(220, 120);
        EXPECT_EQ(Text(state.GetPendingLocation()), c.appearance ? u"" : u"Cellar");
    }
}

// The tavern's chimney answers a left click with bats; a right click in the cave sets its
// explosion off again, in front of where it stood. A right click with an item in hand sends
// it back to the bar, which keeps the click.
TEST_F(SceneNavPiecesInputTest, AnItemInHandKeepsTheClickFromTheDecorations)
{
    struct Case {
        const char* path;
        bool right;
        bool holding;
        bool answers;
    };
    // Each decoration is tried with a free hand and with an item at the same point, so only the
    // item explains the difference.
    const Case cases[] = {
        {"Game/Nav/Cave", true, true, false},
        {"Game/Nav/Cave", true, false, true},
        {"Game/Nav/Tavern", false, false, true},
        {"Game/Nav/Tavern", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.holding ? " holding" : " empty-handed"));
        state.Reset();
        EnterAt(c.path, {});
        // The cave cases are the ones with a right click, so the button also tells the location.
        const bool tavern = !c.right;
        if (tavern) {
            ASSERT_EQ(nav.ambient.chimneyBats.state, 0);
            nav.ambient.chimneyBats.timer = 9; // past its guard time
        } else {
            // The explosion stands at depth 20 after entering and at 51 once set off again, which
            // is how the check at the end recognises it.
            ASSERT_EQ(nav.ambient.caveExplosion.GetDepth(), 20);
        }
        if (c.holding) {
            Buy(u"Gem");
            HoldFirstItem();
        }
        if (c.right) {
            RightClick(600, 500);
            // No entry is held afterwards, whether the item was just sent back or there never was
            // one.
            EXPECT_EQ(Bar().heldEntry, -1);
        } else {
            Click(600, 500);
        }
        EXPECT_EQ(tavern ? nav.ambient.chimneyBats.state == 1 : nav.ambient.caveExplosion.GetDepth() == 51, c.answers);
    }
}

class SceneNavFootstepTest : public SceneNavFixture {
protected:
    // Plays one step as if none came before: a sound or channel left over would make PlayFootstep
    // hold back. Gives the sound's name, or nothing if the surface has no step.
    std::optional<std::string> Step(const char* surface)
    {
        sound.sound.StopAll();
        SceneNav::footstepChannel = -1;
        nav.PlayFootstep(surface);
        const auto playing = sound.Playing();
        if (playing.empty())
            return std::nullopt;
        return playing[0].name;
    }
};

TEST_F(SceneNavFootstepTest, TheSurfaceNamesTheStep)
{
    // All eight sounds exist for each surface, including those never expected, so a wrong index
    // would show up as a wrong name and not as silence.
    for (const char* format : {"nav.sfx.walk_wood%02d", "nav.sfx.walk_sewer%02d", "nav.sfx.walk_forest%02d"})
        for (int i = 0; i < 8; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, format, i);
            AddSound(name);
        }
    struct Case {
        const char* surface;
        std::function<int(RNGTwister&)> draw; // null: no step
        const char* format;
    };
    // Wood draws from eight, sewer is fixed at 00 and draws nothing, forest uses the lowest bit of
    // one draw and so gives 00 or 01. An unknown surface makes no sound, and "Wood" is one, as the
    // case of the letters counts.
    const Case cases[] = {
        {"wood", [](RNGTwister& rng) { return rng.RandomRange(0, 7); }, "nav.sfx.walk_wood%02d"},
        {"sewer", [](RNGTwister&) { return 0; }, "nav.sfx.walk_sewer%02d"},
        {"forest", [](RNGTwister& rng) { return static_cast<int>(rng.NextUInt32() & 1); }, "nav.sfx.walk_forest%02d"},
        {"mud", nullptr, nullptr},
        {"Wood", nullptr, nullptr},
    };
    for (const Case& c : cases)
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE(std::string(c.surface) + " " + std::to_string(round));
            // The copy is taken before the step, so the case's draw repeats the scene's from the
            // same state.
            RNGTwister expected;
            expected.CopyFrom(globalRng);
            const std::optional<std::string> step = Step(c.surface);
            if (!c.draw) {
                EXPECT_FALSE(step);
                continue;
            }
            char name[32];
            std::snprintf(name, sizeof name, c.format, c.draw(expected));
            EXPECT_EQ(step, std::optional<std::string>(name));
            // If both generators give the same next number, the step drew as often as expected.
            // That catches a needless draw for sewer, which its name alone wouldn't show. The copy
            // is renewed each round, so advancing both here does no harm.
            EXPECT_EQ(globalRng.NextUInt32(), expected.NextUInt32()) << "as many draws";
        }
}

TEST_F(SceneNavFootstepTest, AStepWaitsForTheLastAndForAFreeChannel)
{
    AddSound("nav.sfx.walk_sewer00", 0.5);
    // The second call comes while the first sound is still playing and is dropped, so one sound
    // remains.
    nav.PlayFootstep("sewer");
    nav.PlayFootstep("sewer");
    EXPECT_EQ(sound.Playing().size(), 1u);
    RunFrames(nav, 40); // the step's 0.5 s are over: the scene lets its channel go
    EXPECT_EQ(SceneNav::footstepChannel, -1);

    SoundSystem& system = sound.sound;
    // Takes effects channels until none is left, which AllocChannel reports as -1. The bound makes
    // the test fail instead of looping for ever should that never happen.
    for (int taken = 0;; ++taken) {
        ASSERT_LT(taken, 1024) << "the effects' channels never run out";
        const int channel = system.AllocChannel(soundGroupEffects);
        if (channel == -1)
            break;
        // Each channel is put to use at once, so that the next request has to find another.
        system.Play(channel, 0, -1);
    }
    // With no channel free the step is skipped, and footstepChannel stays at -1 so that a later
    // step isn't held up by one that never played.
    nav.PlayFootstep("sewer");
    EXPECT_EQ(SceneNav::footstepChannel, -1);
}

} // namespace
