/*
 * Runs a navigation scene through its frames and checks where clicks lead, which actions and set
 * pieces a location brings, and in what order things are drawn. The usual path is to load scenes
 * from a short XML text, enter one, feed frames with a pointer position and a click, then read the
 * outcome from the game state, the requested scene or the recorded draws. The game state, the
 * scene request and the input block outlast a single entry, so tests that enter several times
 * reset what they compare. Several tests reuse the same spots of the square: (240, 140) is the
 * cellar link and (320, 320) opens the window.
 */
#include "Game/scenes/scenenav.h"

#include "Engine/spritevertex.h"
#include "Game/battles/battleactions.h"
#include "Game/core/ambientsound.h"
#include "Game/core/inputblock.h"
#include "Game/core/players.h"
#include "Game/gameui/menusystem.h"
#include "Port/w32/virtualkeys.h"
#include "scenenavfixture.h"
#include "support/drawplaces.h"
#include "support/fakegrid.h"
#include "support/faketexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Gives the suite its own name; the scene, the state and the helpers come from the fixture.
class SceneNavTest : public SceneNavFixture {};

// A layer that leaves one draw of its own picture among the recorded ones.
class MarkerLayer : public RenderLayer {
public:
    // Neither the shader nor the picture is owned, so both have to outlive the layer.
    MarkerLayer(RecordingShaderManager& shader, ITexture* picture) : shader(shader), picture(picture) {}
    void Render() override
    {
        // The texture is set before the draw so that the recorded draw carries this picture, which
        // is what the order test searches for.
        shader.SetTexture(picture);
        shader.DrawPrimitive(4, 0, 2);
    }

private:
    RecordingShaderManager& shader;
    ITexture* picture;
};

// The square links an in-scene action and a zoom. The class name in the scene data decides which
// kind of action takes the scene, and a missing depth leaves 0.
TEST_F(SceneNavTest, BuildsAnActionPerLinkedSceneByClass)
{
    EXPECT_EQ(state.GetCurrentScene().Equals(u"Square"), true);
    EXPECT_EQ(Text(Stall().GetSceneName()), u"Stall");
    EXPECT_EQ(Stall().GetDepth(), 5.0f);
    EXPECT_EQ(Text(Window().GetTypeName()), u"Action_Zoom");
    EXPECT_EQ(Text(Window().GetSceneName()), u"Window");
    EXPECT_EQ(Window().GetDepth(), 0.0f) << "no depth given";
    // In-scene actions start at slot 0 and zooms at firstZoom, so with one linked scene of either
    // kind just those two slots are active.
    for (std::size_t i = 0; i < nav.actions.size(); ++i)
        EXPECT_EQ(nav.actions[i]->IsActive(), i == 0 || i == firstZoom) << i;
}

// The frame without a click between the two clicks lets the second count as a click of its own;
// the count still stays at 1.
TEST_F(SceneNavTest, TakesWhatAnActionAwardsOnce)
{
    Frame(15, 15, true);
    EXPECT_EQ(state.GetItemCount(WideString(u"coin")), 1);
    Frame(15, 15);
    Frame(15, 15, true);
    EXPECT_EQ(state.GetItemCount(WideString(u"coin")), 1);
    EXPECT_EQ(state.FindItem(WideString(u"coin"))->acquired, 1);
}

// The click that takes the coin shows its help beside it while the coin flies to the bar
// past the text: the help box and its text lie over the flight.
TEST_F(SceneNavTest, AHelpTextLiesOverThePickUpsFlight)
{
    shader.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, 1 << 16, 1);
    ParseStringTable(WideString(u"[Help_Coin] Something glints in the grass.\n"));
    AddTexture("coin", 64, 64);
    AddMask("mask.coin", 64, 64, std::vector<std::uint8_t>(64 * 64, 255));
    // The zone covers x 300 to 340 and y 600 to 640, so the frames at (320, 620) point at its
    // middle. One click there gives both the award and the help text.
    EnterLocation("<Stall type=\"action\" class=\"Action_InScene\">"
                  "<interaction name=\"Coin\" type=\"click\"><zone x=\"300\" y=\"600\" width=\"40\" height=\"40\"/>"
                  "<award inventory=\"coin\"/><string help=\"Help_Coin\"/></interaction></Stall>");
    Frame(320, 620);
    Frame(320, 620, true);
    // Ten frames are enough for the help to be active while the coin is still flying; the two
    // assertions below make sure that both are there to compare.
    for (int i = 0; i < 10; ++i)
        Frame(320, 620);
    HelpText& help = Stall().helpText;
    ASSERT_TRUE(help.IsActive());
    AcquireItemEffect& flight = Bar().flights[0];
    ASSERT_TRUE(flight.state >= 0) << "the coin is on its way";

    // What is pending is flushed first and the list is cleared after the update, so that the list
    // copied below holds the draws of this one Render.
    shader.Flush();
    shader.LockVertexBuffers();
    Frame(320, 620);
    shader.draws.clear();
    nav.Render();
    const std::vector<RecordingShaderManager::Draw> scene = shader.draws;
    const auto flown = DrawPlaces(shader, scene, flight);
    const auto helped = DrawPlaces(shader, scene, help);
    shader.UnlockVertexBuffers();
    // A negative place means that nothing was found. Without these checks a flight that drew
    // nothing, at -1, would let the comparison below pass by itself.
    ASSERT_GE(flown.second, 0);
    ASSERT_GE(helped.first, 0);
    EXPECT_GT(helped.first, flown.second) << "the help box, its frame and its text come after the flight";
}

// A followed link leaves two traces: the pending location in the game state and a request for the
// navigation scene with that location's resource path. A click that goes nowhere must leave
// neither.
TEST_F(SceneNavTest, ClickFollowsOnlyAnOpenLink)
{
    struct Case {
        const char* what;
        int x, y;
        bool openTower;
        const char16_t* target; // null: no travel
    };
    // The two cellar rows differ only in the point: (240, 140) hits the link alone, while (225,
    // 125) also hits an action lying within the link's zone, and the action wins.
    const Case cases[] = {
        {"locked tower", 120, 120, false, nullptr},
        {"tower once open", 120, 120, true, u"Tower"},
        {"cellar", 240, 140, false, u"Cellar"},
        {"an action's click inside the cellar", 225, 125, false, nullptr},
        {"no zone", 600, 600, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The square is entered afresh and the scene request emptied for each row, since a request
        // posted by the row before would otherwise still be there to be read.
        EnterSquare();
        PostSceneRequest(SceneRef());
        if (c.openTower)
            state.SetEvent(WideString(u"TowerOpen"), true);
        Frame(c.x, c.y, true);
        if (!c.target) {
            EXPECT_EQ(state.GetPendingLocation().count, 0);
            EXPECT_EQ(GetRequestedSceneRef().scene, sceneNone);
            continue;
        }
        EXPECT_EQ(Text(state.GetPendingLocation()), c.target);
        EXPECT_EQ(GetRequestedSceneRef().scene, sceneNavigation);
        EXPECT_EQ(Text(GetRequestedSceneRef().path), u"Resources/Game/Nav/" + std::u16string(c.target));
        Frame(c.x, c.y, true); // a second click while leaving is ignored
    }
}

// With the window open, a click that would reach the lamp must stop at the window. That the window
// is still busy shows the click did not close it either.
TEST_F(SceneNavTest, OpenZoomAloneTakesClicks)
{
    Frame(320, 320, true);
    ASSERT_TRUE(Window().IsBusy());
    Frame(610, 310, true); // inside the window, over the lamp of the stall behind it
    EXPECT_FALSE(state.FindInteraction(WideString(u"Stall"), WideString(u"Lamp"))->done);
    EXPECT_TRUE(Window().IsBusy());
}

// Follows a gem through two clicks: the first opens the window and leaves the gem in hand, the
// second drops it on the sill, which uses it up.
TEST_F(SceneNavTest, AnItemKeptByAnActionStaysHeldUntilUsedUp)
{
    Buy(u"Gem");
    HoldFirstItem();
    Frame(320, 320, true); // on the closed window's spot: it opens with the gem in hand
    EXPECT_GE(Bar().heldEntry, 0);
    EXPECT_TRUE(Window().IsBusy());
    Frame(532, 228, true); // on the drop zone inside the window
    EXPECT_TRUE(state.FindInteraction(WideString(u"Window"), WideString(u"Sill"))->done);
    EXPECT_EQ(state.GetItemCount(WideString(u"gem")), 0);
    // Both entries at -1 tell a used item from a refused one: nothing is held any more, and
    // nothing is on its way back to the bar.
    EXPECT_EQ(Bar().heldEntry, -1);
    EXPECT_EQ(Bar().returningEntry, -1);
}

// The point is the one that travels to the cellar when the hand is empty. With a gem in hand the
// click is spent on the item: the gem goes back, its count stays 1 and no location is pending.
TEST_F(SceneNavTest, AnItemNobodyTakesFliesHomeAndTheClickDoesNotTravel)
{
    Buy(u"Gem");
    HoldFirstItem();
    Frame(240, 140, true); // over the cellar
    EXPECT_EQ(Bar().heldEntry, -1);
    EXPECT_EQ(state.GetItemCount(WideString(u"gem")), 1);
    EXPECT_EQ(state.GetPendingLocation().count, 0);
}

// The press on the bar's slot must end there. The panel is busy with the held gem, while the stall
// below stays idle and no travel begins.
TEST_F(SceneNavTest, AClickOnTheBarIsNotOneOnTheScene)
{
    Buy(u"Gem");
    HoldFirstItem(); // the press on the slot opens no link and no action below
    Frame(344, 720);
    EXPECT_TRUE(nav.panel.IsBusy());
    EXPECT_FALSE(Stall().IsBusy());
    EXPECT_EQ(state.GetPendingLocation().count, 0);
}

// The scene notes new journal entries only after a short wait that starts when it turns
// interactive. Updates of 0.1 s bracket that wait: nothing is noted at 0.2 s, and one update later
// the entry is.
TEST_F(SceneNavTest, ANewJournalEntryIsNotedOnceTheSceneHasSettled)
{
    host.loader.AddResource(new FakeTexture("journalpen", 32, 32));
    PlayerProfile& profile = *GetCurrentProfile();
    // Known and read both start at 0, so the one entry added below is new by either count.
    profile.SetJournalEntriesKnown(0);
    profile.SetJournalEntriesRead(0);
    state.journal.Add()->Assign(u"FirstEntry");
    Timer tick;
    tick.deltaTicks = static_cast<std::int64_t>(0.1 / tick.secondsPerTick);
    nav.Update(tick); // turns interactive, which starts the scene's clock again
    nav.Update(tick);
    nav.Update(tick);
    EXPECT_EQ(profile.GetJournalEntriesKnown(), 0) << "0.2 s since turning interactive";
    nav.Update(tick);
    EXPECT_EQ(profile.GetJournalEntriesKnown(), 1);
    // The note and the glow are checked one update after the entry became known. The glow is on
    // because one entry is known and none is read.
    nav.Update(tick);
    EXPECT_TRUE(nav.panel.journalNote.IsActive());
    EXPECT_TRUE(nav.panel.journalGlow.IsHighlighted()) << "known but not read";
}

// Escape goes to the topmost thing that wants it. Only when the guide is out of the way does it
// put the confirm menu on the stack, and even then it does not leave the scene directly.
TEST_F(SceneNavTest, EscapeAsksBeforeReturningToTheTitle)
{
    nav.panel.guide.Open();
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(menus.stack.empty()) << "the open guide takes Escape";
    // Stopped by hand, so the second key press does not depend on how the guide closes itself.
    nav.panel.guide.Stop();
    PressKey(VK_ESCAPE);
    ASSERT_EQ(menus.stack.size(), 1u);
    EXPECT_EQ(menus.stack[0], &menus.confirmTitleMenu);
}

// The frame at (0, 0) brings the tutorial to its question. The click that follows is on the cellar
// link, so the missing pending location shows that the question held it back.
TEST_F(SceneNavTest, TheTutorialsQuestionKeepsTheClickFromTheScene)
{
    StartTutorialPage();
    Frame(0, 0);
    ASSERT_EQ(nav.tutorial.state, Tutorial::stateQuestion);
    Frame(240, 140, true); // over the cellar
    EXPECT_TRUE(nav.tutorial.IsShowing());
    EXPECT_EQ(state.GetPendingLocation().count, 0);
}

// Enters one location per row and checks which set pieces are started, at what depth, with which
// flags, and whether they join the scene's view. Rows with an event show what changes once the
// player has already been through that part.
TEST_F(SceneNavTest, SetsUpTheSetPiecesOfItsLocation)
{
    struct Case {
        const char* path;
        const char16_t* event; // set before entering; null for none
        std::function<void(SceneNav&)> check;
    };
    const auto step = [this](SceneNav& n) { RunFrame(n); };
    // The encounter's place on screen tells its location's index: raised by 64 pixels.
    const auto encounterAt = [](const SceneNav& n, float x, float y, float depth) {
        // The table gives the place before the raise: the canopy's y of 396, for example, is
        // expected as 332.
        EXPECT_EQ(n.varrokZoom.focusPoint.x, x);
        EXPECT_EQ(n.varrokZoom.focusPoint.y, y - 64);
        EXPECT_EQ(n.varrokZoom.focusPoint.z, depth);
    };
    // For the locations that have both the release and the encounter. The flag names are built
    // from the location's own name, so Cave gives CaveVarrokShard and CaveVarrokFreed.
    const auto releaseAndEncounter = [&](SceneNav& n, const char16_t* place, float releaseDepth, float zoomDepth) {
        const std::u16string name(place);
        EXPECT_EQ(n.varrokExplode.state, VarrokExplode::stateWaiting);
        EXPECT_EQ(Text(n.varrokExplode.shardFlag), name + u"VarrokShard");
        EXPECT_EQ(Text(n.varrokExplode.freedFlag), name + u"VarrokFreed");
        EXPECT_EQ(n.varrokExplode.GetDepth(), releaseDepth);
        EXPECT_EQ(n.varrokZoom.state, VarrokZoom::stateFadeIn);
        EXPECT_EQ(n.varrokZoom.GetDepth(), zoomDepth);
        EXPECT_TRUE(InView(n, n.varrokExplode));
        EXPECT_TRUE(InView(n, n.varrokZoom));
    };
    // Expects none of the set pieces to run, for a path that matches no location.
    const auto untouched = [&](SceneNav& n) {
        for (IEffect* piece : std::initializer_list<IEffect*>{&n.cottageSmoke, &n.phoenixAspect, &n.enchantressCottage,
                                                              &n.enchantressHut, &n.bridgeExplosion, &n.caveCliff,
                                                              &n.forestGuardian})
            EXPECT_FALSE(piece->IsActive());
        EXPECT_FALSE(n.varrokZoom.IsActive());
        EXPECT_FALSE(n.varrokExplode.IsActive());
        EXPECT_FALSE(n.finalRose.IsActive());
        EXPECT_FALSE(n.tinTin.IsActive());
        EXPECT_FALSE(n.fox.IsActive());
        EXPECT_FALSE(n.fountain.IsActive());
    };
    const Case cases[] = {
        {"Game/Nav/Canopy", nullptr, [&](SceneNav& n) {
             EXPECT_EQ(n.fox.state, Fox::stateArmed);
             EXPECT_TRUE(InView(n, n.fox));
             EXPECT_EQ(n.fox.GetDepth(), 10);
             EXPECT_EQ(n.varrokExplode.hud, &n.panel);
             EXPECT_EQ(n.varrokExplode.state, VarrokExplode::stateWaiting);
             EXPECT_EQ(Text(n.varrokExplode.shardFlag), u"CanopyVarrokShard");
             EXPECT_EQ(Text(n.varrokExplode.freedFlag), u"CanopyVarrokFreed");
             // An empty released flag means that this location records no event for the release;
             // of the rows here only the throne names one.
             EXPECT_EQ(n.varrokExplode.releasedFlag.count, 0);
             EXPECT_EQ(n.varrokExplode.GetDepth(), 30);
             EXPECT_EQ(n.varrokZoom.state, VarrokZoom::stateFadeIn);
             EXPECT_EQ(Text(n.varrokZoom.seenFlag), u"CanopyFlashback");
             EXPECT_EQ(n.varrokZoom.hud, &n.panel);
             EXPECT_EQ(n.varrokZoom.GetDepth(), 30);
             // The place in the view gives the order in which the two are run, which settles whose
             // screen transform stays when both sway the view in one frame.
             EXPECT_LT(ViewPlace(n, n.varrokExplode), ViewPlace(n, n.varrokZoom)) << "the release comes first";
             encounterAt(n, 356, 396, 37000);
         }},
        {"Game/Nav/Cave", nullptr, [&](SceneNav& n) {
             releaseAndEncounter(n, u"Cave", 10, 30);
             EXPECT_EQ(Text(n.varrokZoom.seenFlag), u"CaveVarrokSeen");
             EXPECT_EQ(n.varrokExplode.releasedFlag.count, 0);
             encounterAt(n, 705, 520, 57000);
         }},
        {"Game/Nav/Courtyard", nullptr, [&](SceneNav& n) {
             releaseAndEncounter(n, u"Courtyard", 30, 8);
             EXPECT_EQ(Text(n.varrokZoom.seenFlag), u"CourtyardVarrokSeen");
             EXPECT_EQ(n.varrokExplode.releasedFlag.count, 0);
             encounterAt(n, 975, 500, 60000);
         }},
        {"Game/Nav/Courtyard", u"CourtyardVarrokSeen", [&](SceneNav& n) {
             // The seen flag removes only the encounter; the release still waits.
             EXPECT_EQ(n.varrokExplode.GetDepth(), 30);
             EXPECT_FALSE(n.varrokZoom.IsActive());
         }},
        {"Game/Nav/Canopy", u"CanopyFlashback", [&](SceneNav& n) {
             EXPECT_TRUE(n.fox.IsActive());
             EXPECT_EQ(n.varrokExplode.state, VarrokExplode::stateWaiting);
             EXPECT_FALSE(n.varrokZoom.IsActive()) << "the encounter has been seen";
             EXPECT_FALSE(InView(n, n.varrokZoom));
         }},
        {"Game/Nav/Throne", nullptr, [&](SceneNav& n) {
             EXPECT_EQ(n.varrokExplode.state, VarrokExplode::stateWaiting);
             EXPECT_EQ(Text(n.varrokExplode.releasedFlag), u"ThroneVarrokReleased");
             EXPECT_EQ(n.varrokExplode.GetDepth(), 30);
             EXPECT_EQ(n.finalRose.state, FinalRose::stateWaiting);
             EXPECT_EQ(n.finalRose.hud, &n.panel);
             EXPECT_TRUE(InView(n, n.finalRose));
             EXPECT_EQ(n.finalRose.GetDepth(), 100);
             EXPECT_EQ(n.varrokZoom.state, VarrokZoom::stateFadeIn);
             EXPECT_EQ(Text(n.varrokZoom.seenFlag), u"ThroneVarrokSeen");
             EXPECT_LT(ViewPlace(n, n.varrokExplode), ViewPlace(n, n.varrokZoom)) << "the release comes first";
             encounterAt(n, 635, 420, 76000);
         }},
        {"Game/Nav/CottageInterior", nullptr, [&](SceneNav& n) {
             EXPECT_EQ(n.phoenixAspect.state, PhoenixAspect::stateWaiting);
             EXPECT_EQ(n.cottageSmoke.state, CottageSmoke::stateHidden);
             EXPECT_EQ(n.enchantressCottage.state, EnchantressCottage::stateWaiting);
             EXPECT_EQ(n.enchantressCottage.hud, &n.panel);
             EXPECT_FALSE(n.enchantressHut.IsActive());
             for (const RenderLayer* piece : std::initializer_list<const RenderLayer*>{
                      &n.phoenixAspect, &n.cottageSmoke, &n.enchantressCottage})
                 EXPECT_FALSE(InView(n, *piece)) << "drawn by the scene itself";
             // One frame has to run before the input block is read, because it is the piece's own
             // update that would block the input.
             step(n);
             EXPECT_FALSE(IsInputBlocked()) << "she waits unseen";
         }},
        {"Game/Nav/CottageInterior", u"CottageEnchantressVanish", [&](SceneNav& n) {
             EXPECT_FALSE(n.enchantressCottage.IsActive());
             step(n);
             EXPECT_FALSE(IsInputBlocked());
             // With the vanishing already behind the player the smoke is restored in its final
             // state: full strength after one frame and no sound, instead of being played again.
             EXPECT_EQ(n.cottageSmoke.state, CottageSmoke::stateShown);
             EXPECT_EQ(n.cottageSmoke.strength, 1) << "full at once";
             EXPECT_TRUE(sound.Playing().empty()) << "and silent";
         }},
        {"Game/Nav/CottageInterior", u"CottageWindowOpen", [&](SceneNav& n) {
             EXPECT_FALSE(n.cottageSmoke.IsActive());
             EXPECT_TRUE(n.phoenixAspect.IsActive());
         }},
        {"Game/Nav/CottageInterior", u"PhoenixRose", [&](SceneNav& n) {
             EXPECT_FALSE(n.phoenixAspect.IsActive());
             EXPECT_TRUE(n.cottageSmoke.IsActive());
         }},
        {"Bonus/Nav/WitchHut", nullptr, [&](SceneNav& n) {
             EXPECT_EQ(n.enchantressHut.hud, &n.panel);
             step(n);
             // On the first visit the prelude takes the input away from the player. The two rows
             // below enter with a later event set, skip to the matching portal and leave the input
             // free.
             EXPECT_EQ(n.enchantressHut.state, EnchantressHut::statePrelude);
             EXPECT_TRUE(IsInputBlocked());
         }},
        {"Bonus/Nav/WitchHut", u"HutEnchantressVanish", [&](SceneNav& n) {
             step(n);
             EXPECT_EQ(n.enchantressHut.state, EnchantressHut::stateGreyPortal);
             EXPECT_EQ(n.enchantressHut.portal.state, Portal::stateOpen);
             EXPECT_EQ(n.enchantressHut.portal.openAmount, 0.4f) << "open at once, at half strength";
             EXPECT_FALSE(IsInputBlocked());
         }},
        {"Bonus/Nav/WitchHut", u"LairPortalOpen", [&](SceneNav& n) {
             step(n);
             EXPECT_EQ(n.enchantressHut.state, EnchantressHut::stateOpenPortal);
             EXPECT_EQ(n.enchantressHut.portal.openAmount, 1);
             EXPECT_FALSE(IsInputBlocked());
         }},
        {"Game/Nav/ColdPass", nullptr, [&](SceneNav& n) {
             EXPECT_EQ(n.bridgeExplosion.hud, &n.panel);
             EXPECT_TRUE(InEffects(n, n.bridgeExplosion));
             EXPECT_EQ(n.bridgeExplosion.GetDepth(), 9);
             EXPECT_EQ(n.bridgeExplosion.state, BridgeExplosion::stateWaiting);
         }},
        {"Game/Nav/Cliff", nullptr, [&](SceneNav& n) {
             EXPECT_EQ(n.caveCliff.state, CaveCliff::stateAtCliff);
             EXPECT_FALSE(InView(n, n.caveCliff)) << "drawn by the scene itself";
             EXPECT_TRUE(InView(n, n.caveCliff.snow));
         }},
        {"Game/Nav/TownSquare", nullptr, [&](SceneNav& n) {
             EXPECT_EQ(n.fountain.state, Fountain::stateWaiting);
             // The fountain is not a layer of the view itself; its demon and its light are put
             // there separately.
             EXPECT_TRUE(InView(n, n.fountain.demon));
             EXPECT_TRUE(InView(n, n.fountain.light));
             EXPECT_FALSE(InView(n, n.fountain));
         }},
        {"Game/Nav/Hayfield", nullptr, [&](SceneNav& n) {
             EXPECT_EQ(n.tinTin.state, TinTin::stateWaiting);
             EXPECT_TRUE(InView(n, n.tinTin));
             EXPECT_EQ(n.tinTin.GetDepth(), 10);
         }},
        {"Bonus/Nav/Guardian", nullptr, [&](SceneNav& n) {
             EXPECT_EQ(n.forestGuardian.state, ForestGuardian::stateGuarding);
             EXPECT_FALSE(InView(n, n.forestGuardian)) << "drawn by the scene itself";
         }},
        {"game/nav/throne", nullptr, untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.event ? " with its event" : ""));
        // A new scene object for each row, so that no piece started by an earlier row can be
        // mistaken for one of this row.
        SceneNav fresh;
        // The scene is called Yard in every row and only its path changes, so the pieces and their
        // flag names can come from nothing but the path. The last row differs from the throne's
        // only in case, and it must match nothing.
        LoadScenes("<Yard type=\"nav\" path=\"" + std::string(c.path) + "\"/>" +
                   Events({"CanopyFlashback", "CottageEnchantressVanish", "CottageWindowOpen", "PhoenixRose",
                           "HutEnchantressVanish", "LairPortalOpen", "CourtyardVarrokSeen"}));
        if (c.event)
            state.SetEvent(WideString(c.event), true);
        // The input block is shared by all scenes, and a row such as the witch hut's first visit
        // ends with it still set. It is counted down here so that it does not leak into the next
        // row.
        while (IsInputBlocked())
            CountDownInputBlock();
        Enter(fresh, u"Yard");
        c.check(fresh);
    }
}

// Every piece that draws itself at once, each with a marker among its layers, between the
// background and the panel, found by their pictures.
TEST_F(SceneNavTest, DrawsThePiecesAroundTheViewInTheirOrder)
{
    shader.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, 1 << 16, 1);
    // Loads a one-picture grid under the given name and hands back its texture, by which the draws
    // are recognised later.
    const auto picture = [this](const char* name) { return AddFakeGrid(host.loader, name, 64, 64)->slices[0].texture; };
    ITexture* background = picture("nav.background");
    ITexture* panel = picture("ui_inventory");
    ITexture* phoenix = picture("nav.phoenix");
    EnterLocation("", "Game/Nav/CottageInterior");
    RunFrame(nav);
    // The cottage sets up neither the cliff nor the guardian. Both are set up by hand here, so
    // that all the pieces exist in one scene although no location has them together.
    nav.caveCliff.Setup(&nav.view);
    nav.forestGuardian.Setup();
    nav.phoenixAspect.state = PhoenixAspect::stateSwelling;
    shader.LockVertexBuffers();
    RunFrame(nav);
    shader.UnlockVertexBuffers();
    nav.enchantressCottage.state = EnchantressCottage::stateSummoning; // drawn, not run: the panel stays

    struct Piece {
        const char* name;
        LayerManager* layers; // null: found by its own picture
        ITexture* picture;
    };
    // Listed in the order expected on screen. Pieces with layers are found by a marker put among
    // them, the other three by a picture of their own.
    std::vector<Piece> pieces = {
        {"background", nullptr, background},
        {"cliff", &nav.caveCliff.layers, nullptr},
        {"view", &nav.view, nullptr},
        {"guardian", &nav.forestGuardian.layers, nullptr},
        {"appearance", &nav.enchantressCottage.layers, nullptr},
        {"smoke", &nav.cottageSmoke.layers, nullptr},
        {"phoenix", nullptr, phoenix},
        {"panel", nullptr, panel},
    };
    std::vector<std::unique_ptr<MarkerLayer>> markers;
    // Taken by reference, because the marker's picture is written back into the entry and compared
    // with the draws below.
    for (Piece& piece : pieces) {
        if (!piece.layers)
            continue;
        piece.picture = AddTexture((std::string("mark.") + piece.name).c_str(), 1, 1);
        markers.push_back(std::make_unique<MarkerLayer>(shader, piece.picture));
        piece.layers->Add(markers.back().get());
    }
    shader.draws.clear();
    nav.Render();
    std::vector<std::string> order;
    // A piece may draw many times, so only its first draw enters the list. A draw with a picture
    // that is not in the table is passed over.
    for (const RecordingShaderManager::Draw& draw : shader.draws)
        for (const Piece& piece : pieces)
            if (draw.texture == piece.picture && std::find(order.begin(), order.end(), piece.name) == order.end())
                order.push_back(piece.name);
    EXPECT_EQ(order, (std::vector<std::string>{"background", "cliff", "view", "guardian", "appearance", "smoke",
                                               "phoenix", "panel"}));
    // The layer managers belong to the scene, which outlives the local markers, so the markers are
    // taken out before they are destroyed. They were added in the order of the pieces with layers,
    // which the same walk repeats here.
    std::size_t marker = 0;
    for (const Piece& piece : pieces)
        if (piece.layers)
            piece.layers->Remove(markers[marker++].get());
}

// Both pieces sway the screen at once. The transform left after the frame must be the release's,
// which means that the release writes it after the encounter.
TEST_F(SceneNavTest, TheReleaseSwaysTheViewOverTheEncounterInTheSameFrame)
{
    LoadScenes("<Yard type=\"nav\" path=\"Game/Nav/Throne\"/>" +
               Events({"ThroneVarrokShard", "ThroneVarrokFreed", "ThroneVarrokReleased", "ThroneVarrokSeen"}));
    // With the shard already in place on entering, the release leaves its waiting state by itself
    // and is shaking after the 240 frames below.
    state.SetEvent(WideString(u"ThroneVarrokShard"), true);
    Enter(nav, u"Yard");
    for (int i = 0; i < 60 * 4; ++i)
        Frame(0, 0);
    ASSERT_TRUE(nav.varrokZoom.IsActive());
    ASSERT_EQ(nav.varrokExplode.state, VarrokExplode::stateShaking);
    // The two zooms have to differ, or the next check could not tell which piece set the
    // transform.
    EXPECT_NE(nav.varrokExplode.zoomX, nav.varrokZoom.zoomX);
    EXPECT_FLOAT_EQ(shader.GetTransform(2).m11, nav.varrokExplode.zoomX);
}

// The frame loop puts the screen transform back before every pass; a piece of the last
// location left running would shake the next one.
TEST_F(SceneNavTest, AChangeOfLocationMidShakeLeavesTheScreenStill)
{
    // The hayfield has neither a release nor an encounter, so after the change nothing there has a
    // reason to move the screen.
    LoadScenes("<Yard type=\"nav\" path=\"Game/Nav/Throne\"/><Field type=\"nav\" path=\"Game/Nav/Hayfield\"/>" +
               Events({"ThroneVarrokShard", "ThroneVarrokFreed", "ThroneVarrokReleased", "ThroneVarrokSeen"}));
    state.SetEvent(WideString(u"ThroneVarrokShard"), true);
    Enter(nav, u"Yard");
    for (int i = 0; i < 60 * 4; ++i)
        Frame(0, 0);
    ASSERT_EQ(nav.varrokExplode.state, VarrokExplode::stateShaking);
    ASSERT_TRUE(nav.varrokZoom.IsActive());
    // Makes sure that the screen really is scaled at this moment; otherwise the still screen
    // expected below would show nothing.
    ASSERT_NE(shader.GetTransform(2).m11, 1);

    Enter(nav, u"Field");
    for (int i = 0; i < 3; ++i) {
        // Does the frame loop's part by hand: offset 0 and scale 1 before each frame. If a stopped
        // piece still ran, it would overwrite this and show up in the matrix.
        shader.SetScreenTransform(0, 0, 1, 1);
        RunFrame(nav);
        const Matrix4 screen = shader.GetTransform(2);
        EXPECT_EQ(screen.m11, 1);
        EXPECT_EQ(screen.m22, 1);
        EXPECT_EQ(screen.m41, 0);
        EXPECT_EQ(screen.m42, 0);
    }
    EXPECT_FALSE(nav.varrokExplode.IsActive());
    EXPECT_FALSE(nav.varrokZoom.IsActive());
}

// The canopy brings set pieces of its own but no final rose, so the rose must be both stopped and
// gone from the view.
TEST_F(SceneNavTest, ReEntryStopsThePiecesOfTheLastLocation)
{
    EnterLocation("", "Game/Nav/Throne");
    ASSERT_TRUE(nav.finalRose.IsActive());
    EnterLocation("", "Game/Nav/Canopy");
    EXPECT_FALSE(nav.finalRose.IsActive());
    EXPECT_FALSE(InView(nav.finalRose));
}

// Goes through the combinations in turn: no picture at all, the second round with only the first
// picture loaded, then both pictures loaded in the first round and in the second.
TEST_F(SceneNavTest, TheSecondRoundsBackgroundShowsOnlyWhenLoaded)
{
    const auto enter = [this](bool round2) {
        // The scenes are loaded again for every entry, and the event is set either way, so a round
        // left over from the entry before has no effect.
        LoadScenes("<Yard type=\"nav\"/>" + Events({"Round2"}));
        state.SetEvent(WideString(u"Round2"), round2);
        Enter(nav, u"Yard");
    };
    enter(false);
    EXPECT_EQ(nav.background.GetAlpha(0), 0) << "no picture";
    ITexture* first = AddTexture("nav.background", 1280, 768);
    enter(true);
    EXPECT_EQ(nav.background.image.texture, first) << "round 2 without its picture";
    EXPECT_EQ(nav.background.GetAlpha(0), 1);
    EXPECT_EQ(nav.background.GetDepth(), -300);
    ITexture* second = AddTexture("nav.background2", 1280, 768);
    enter(false);
    EXPECT_EQ(nav.background.image.texture, first);
    enter(true);
    EXPECT_EQ(nav.background.image.texture, second);
}

// Needs no scene, since the ambience is worked out from the name and the round alone. Names
// outside the cursed places pass unchanged, and so does wolfcreek in lower case, because names are
// compared exactly.
TEST(SceneNavAmbience, TheSecondRoundCursesTheForestAndTheCottage)
{
    struct Case {
        const char16_t* ambience;
        bool round2;
        const char16_t* plays;
    };
    const Case cases[] = {
        {u"WolfCreek", false, u"WolfCreek"},
        {u"WolfCreek", true, u"Cursed"},
        {u"Forest", true, u"Cursed"},
        {u"CottageExterior", true, u"Cursed"},
        {u"CottageInterior", true, u"CursedInterior"},
        {u"CottageInterior", false, u"CottageInterior"},
        {u"Village", true, u"Village"},
        {u"wolfcreek", true, u"wolfcreek"},
    };
    for (const Case& c : cases) {
        const WideString plays = SceneNav::AmbienceOf(WideString(c.ambience), c.round2);
        EXPECT_EQ(std::u16string(plays.data, plays.count), c.plays);
    }
}

// Slots are handed out in the order of the links. A scene whose class has no free slot, or whose
// class name matches none, is left without an action and does not disturb the ones after it.
TEST_F(SceneNavTest, LinkedScenesTakeTheFirstFreeActionOfTheirClass)
{
    std::string children;
    // The spots are numbered from 0, so Spot50 is the 51st and finds every in-scene slot taken.
    for (int i = 0; i < 51; ++i)
        children += "<Spot" + std::to_string(i) + " type=\"action\" class=\"Action_InScene\"/>";
    children += "<Spider type=\"action\" class=\"Action_ThroneSpider\" depth=\"12.5\"/>"
                "<Lens type=\"zoom\" class=\"Action_Zoom\" depth=\"\" x=\"0\" y=\"0\" width=\"9\" height=\"9\"/>"
                "<Odd type=\"action\" class=\"action_inscene\"/>";
    EnterLocation(children);
    for (int i = 0; i < SceneNav::inSceneActions; ++i) {
        WideString spot;
        spot.Format(u"Spot%d", i);
        EXPECT_TRUE(nav.actions[i]->GetSceneName().Equals(spot)) << i;
    }
    IAction* spider = nullptr;
    for (const auto& action : nav.actions)
        if (action->GetSceneName().Equals(u"Spot50"))
            ADD_FAILURE() << "the 51st in-scene action has no free action";
        else if (action->GetSceneName().Equals(u"Spider"))
            spider = action.get();
        else if (action->GetSceneName().Equals(u"Odd"))
            ADD_FAILURE() << "classes compare exactly";
    ASSERT_NE(spider, nullptr);
    // The class text selects the type of the action, not merely its slot.
    EXPECT_NE(dynamic_cast<SpiderBattle*>(spider), nullptr);
    EXPECT_EQ(spider->GetDepth(), 12.5f);
    EXPECT_EQ(Window().GetDepth(), 0) << "an empty depth keeps 0";
    EXPECT_EQ(Text(Window().GetSceneName()), u"Lens");

    // Entering again stops every action and loads them afresh.
    EnterLocation("<Lens type=\"zoom\" class=\"Action_Zoom\" x=\"0\" y=\"0\" width=\"9\" height=\"9\"/>");
    // Only the lens is linked now. The spots and the spider of the last entry must all have been
    // stopped, which leaves a count of 1.
    int active = 0;
    for (const auto& action : nav.actions)
        active += action->IsActive() ? 1 : 0;
    EXPECT_EQ(active, 1);
    EXPECT_EQ(Text(Window().GetSceneName()), u"Lens");
    // The action objects are kept between entries, so the pointer found above is still good. The
    // depth of 12.5 is back to 0, and the action remains a layer of the view although it is
    // inactive.
    EXPECT_EQ(spider->GetDepth(), 0);
    EXPECT_TRUE(InView(*spider));
}

// The first entry grants the award and marks the scene complete; the second only raises the visit
// count to 2.
TEST_F(SceneNavTest, TheLocationsAwardsComeWithTheFirstVisitOnly)
{
    LoadScenes("<Yard type=\"nav\"><award event=\"YardVisited\"/></Yard>");
    Enter(nav, u"Yard");
    EXPECT_TRUE(state.IsEventSet(WideString(u"YardVisited")));
    EXPECT_TRUE(state.FindScene(WideString(u"Yard"))->complete);
    // Cleared by hand, because an award granted again could not be noticed while the event was
    // still set.
    state.SetEvent(WideString(u"YardVisited"), false);
    Enter(nav, u"Yard");
    EXPECT_FALSE(state.IsEventSet(WideString(u"YardVisited")));
    EXPECT_EQ(state.FindScene(WideString(u"Yard"))->visits, 2);
}

// No scene of this name is loaded. Entering it must leave the scene in stateNone, where updates do
// not move its timer and rendering draws nothing.
TEST_F(SceneNavTest, WithoutALocationNothingRunsOrDraws)
{
    Enter(nav, u"Nowhere");
    EXPECT_EQ(nav.state, SceneNav::stateNone);
    shader.draws.clear();
    RunFrames(nav, 3);
    EXPECT_TRUE(shader.draws.empty());
    EXPECT_EQ(nav.timer, 0);
}

// Two things hold the scene back in stateEntered: a frame without time and an open dialog. Once
// both are gone, a single update turns it interactive and handles the input too.
TEST_F(SceneNavTest, TurnsInteractiveWithTheFirstTimedFrameWithoutADialog)
{
    EXPECT_EQ(nav.state, SceneNav::stateEntered);
    frame.deltaTicks = 0;
    nav.Update(frame);
    EXPECT_EQ(nav.state, SceneNav::stateEntered) << "no time passed";
    OpenDialog(u"ConfirmMainMenu");
    RunFrame(nav);
    EXPECT_EQ(nav.state, SceneNav::stateEntered) << "a dialog is open";
    menus.CloseAll();
    // The input the scene runs itself on turning interactive follows the cellar link.
    Point(240, 140, true);
    // The delta was set to 0 above, and without time the scene would stay as it is.
    frame.deltaTicks = std::llround(frameSeconds / frame.secondsPerTick);
    nav.Update(frame);
    EXPECT_EQ(nav.state, SceneNav::stateLeaving) << "interactive, then away";
    // Turning interactive has set the timer back, and the same update went on to follow the link,
    // so no time has been added to it yet.
    EXPECT_EQ(nav.timer, 0);
    EXPECT_EQ(Text(state.GetPendingLocation()), u"Cellar");
}

// Each obstacle is cleared and the objectives are seen to be allowed again before the next one is
// tried, so every refusal has a single cause.
TEST_F(SceneNavTest, TheObjectivesWaitWhileAZoomThePanelOrTheTutorialIsBusy)
{
    RunFrame(nav);
    EXPECT_TRUE(nav.objectives.allowed);
    Frame(320, 320, true);
    ASSERT_TRUE(Window().IsBusy());
    RunFrame(nav);
    EXPECT_FALSE(nav.objectives.allowed) << "a zoom is open";
    // Stopped directly rather than by a click, so the zoom is idle by the next frame without
    // waiting for it to close.
    Window().Stop();
    RunFrame(nav);
    EXPECT_TRUE(nav.objectives.allowed);
    nav.panel.guide.Open();
    RunFrame(nav);
    EXPECT_FALSE(nav.objectives.allowed) << "the panel is busy";
    nav.panel.guide.Stop();
    RunFrame(nav);
    EXPECT_TRUE(nav.objectives.allowed);

    StartTutorialPage();
    RunFrame(nav);
    RunFrame(nav);
    ASSERT_TRUE(nav.tutorial.IsActive());
    EXPECT_FALSE(nav.objectives.allowed) << "the tutorial runs";
}

} // namespace
