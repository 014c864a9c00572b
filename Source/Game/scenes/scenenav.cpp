/*
 * Runs one visit to an illustrated location: entering stops what the last visit left running,
 * rebuilds the view from the location's description, and arms the set pieces and actions that its
 * path and links call for. The scene object, its actions and its pieces are built once and reused,
 * so they must be stopped before they are set up again. Update and Render do nothing while no
 * location is set. Otherwise Update moves the actions first and the view and panel after them, and
 * Render draws from the background forward, so the order of its calls decides what covers what.
 */
#include "Game/scenes/scenenav.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/mousedevice.h"
#include "Engine/Win32/timescale.h"
#include "Game/battles/battleactions.h"
#include "Game/core/ambientsound.h"
#include "Game/core/framerate.h"
#include "Game/core/gamestate.h"
#include "Game/core/players.h"
#include "Game/core/subtitles.h"
#include "Game/core/xmlattributes.h"
#include "Game/director/actioninscene.h"
#include "Game/director/actionzoom.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/menusystem.h"
#include "Game/scenes/scenesteps.h"
#include "Game/setpieces/forestfog.h"
#include "Game/setpieces/forgegauge.h"
#include "Game/setpieces/leprechaun.h"
#include "Game/setpieces/rosepedestal.h"
#include "Strevan/Win32/clock.h"
#include "Strevan/Win32/fmodsound.h"

#include <algorithm>
#include <cstdlib>

namespace {

const WideString round2(u"Round2");

} // namespace

SceneNav::SceneNav()
    : mouse(InputDevicePool::Instance()->GetMouse()),
      keyboard(InputDevicePool::Instance()->GetKeyboard())
{
    // One index runs through all the groups: 50 in-scene actions, 20 zooms and 8 story ones make
    // 78, which is actionCount. Another story class needs a larger count in the header, or the
    // last write lands past the end of the array.
    std::size_t next = 0;
    for (std::int32_t i = 0; i < inSceneActions; ++i)
        actions[next++] = std::make_unique<Action_InScene>();
    for (std::int32_t i = 0; i < zoomActions; ++i)
        actions[next++] = std::make_unique<Action_Zoom>();
    actions[next++] = std::make_unique<ForgeGauge>();
    actions[next++] = std::make_unique<Leprechaun>();
    actions[next++] = std::make_unique<RosePedestal>();
    actions[next++] = std::make_unique<SpiderBattle>();
    actions[next++] = std::make_unique<ForestFog>();
    actions[next++] = std::make_unique<PhoenixDragon>();
    actions[next++] = std::make_unique<EnchantressLair>();
    actions[next++] = std::make_unique<EnchantressBattle>();
}

// The managers that borrow the actions and set pieces let go of them first.
SceneNav::~SceneNav()
{
    // Members are destroyed in reverse order of declaration: the set pieces would go before
    // effects and the actions before view, leaving both managers with pointers to dead objects.
    effects.ClearAll();
    view.Clear();
}

void SceneNav::SceneEnter()
{
    GameState& game = *GetGameState();
    game.CommitNavigation();
    game.CountVisit(game.GetCurrentScene());
    location = game.GetCurrentSceneInfo();
    // Without a location Update and Render return at once, and nothing below reads the null
    // pointer.
    if (!location) {
        state = stateNone;
        return;
    }
    game.SceneComplete(location->name);

    timer = 0;
    idleTimer = 0;
    idleLinePlayed = false;
    state = stateEntered;
    hintZone.Stop();
    hintButton.Stop();

    builder.Load(location);
    view.SetScene(&builder);

    panel.SetupInventory();
    panel.SetVisible(true);
    panel.SetDepth(panelDepth);
    panel.SetShown(true);
    tutorial.Setup(&panel);
    objectives.Setup();
    helpText.Stop();
    backgroundX = 0;
    backgroundY = 0;

    SetupBackground();
    StartAmbience();

    // Cleared ahead of the calls below: SetupSetPieces may add the bridge explosion and
    // RefreshHighlights adds highlights, which a later clear would throw out.
    effects.ClearAll();
    // Both lists need the same size, since RefreshHighlights uses one index for the two and checks
    // it against the minigame list alone.
    minigameHighlights.Create(highlightCount, highlightDepth);
    puzzleHighlights.Create(highlightCount, highlightDepth);

    ambient.Setup(&view, game.GetCurrentScene());
    ambient.SetDepth(ambientDepth);
    view.Add(&ambient);

    SetupSetPieces();
    LoadActions();
    RefreshHighlights();
    ResetFrameRateAverage();
}

void SceneNav::SetupBackground()
{
    // The second-round picture needs both the event and the texture; otherwise the plain one is
    // used. With neither texture found the sprite stays but turns invisible through alpha 0.
    ITexture* image = FindTexture("nav.background2");
    if (!image || !GetGameState()->IsEventSet(round2))
        image = FindTexture("nav.background");
    SetWholeImage(background, image);
    background.SetBlend(0, backgroundPreset);
    background.SetPosition(0, 0, 0);
    background.SetAlpha(0, image ? 1.0f : 0.0f);
    background.SetDepth(backgroundDepth);
}

// In the second round Forest, for example, becomes Cursed and CottageInterior becomes
// CursedInterior, while a name not listed here passes unchanged. The parameter hides the event
// name of the same spelling above.
WideString SceneNav::AmbienceOf(const WideString& ambience, bool round2)
{
    if (!round2)
        return ambience;
    for (const char16_t* cursed : {u"CottageExterior", u"WolfCreek", u"Forest"})
        if (ambience.Equals(cursed))
            return WideString(u"Cursed");
    if (ambience.Equals(u"CottageInterior"))
        return WideString(u"CursedInterior");
    return ambience;
}

void SceneNav::StartAmbience()
{
    AmbientSound& sound = *AmbientSound::Instance();
    sound.Stop();
    sound.SetScene(AmbienceOf(location->ambience, GetGameState()->IsEventSet(round2)));
}

// Each piece stops before its own row is tested; a row's pieces go into the view unless
// they draw themselves.
void SceneNav::SetupSetPieces()
{
    book.Stop();
    varrokZoom.Stop();
    varrokExplode.Stop();
    finalRose.Stop();
    phoenixAspect.Stop();
    cottageSmoke.Stop();
    const WideString& path = location->path;
    enchantressCottage.Stop();
    if (path.Equals(u"Game/Nav/CottageInterior")) {
        // These three stay out of the view: UpdateSetPieces moves them and Render draws them at
        // fixed points of its own order.
        phoenixAspect.Setup();
        cottageSmoke.Setup();
        enchantressCottage.Setup(&panel);
    }
    enchantressHut.Stop();
    if (path.Equals(u"Bonus/Nav/WitchHut"))
        enchantressHut.Setup(&panel);
    fox.Stop();
    if (path.Equals(u"Game/Nav/Canopy")) {
        fox.Setup();
        AddSetPiece(fox, 10);
        // One varrokExplode and one varrokZoom serve the four locations that arm them, told apart
        // by an index from 0 to 3. The paths differ, so a visit sets each up at most once.
        ArmRelease(0, u"CanopyVarrokShard", u"CanopyVarrokFreed", u"", 30);
        ArmEncounter(0, u"CanopyFlashback", 30);
    }
    tinTin.Stop();
    if (path.Equals(u"Game/Nav/Hayfield")) {
        tinTin.Setup();
        AddSetPiece(tinTin, 10);
    }
    fountain.Stop();
    if (path.Equals(u"Game/Nav/TownSquare"))
        fountain.Setup(&view);
    bridgeExplosion.Stop();
    if (path.Equals(u"Game/Nav/ColdPass")) {
        bridgeExplosion.Setup(&panel);
        bridgeExplosion.SetDepth(9);
        // Handed to effects rather than the view, which is why UpdateSetPieces does not list it.
        effects.Add(&bridgeExplosion);
    }
    if (path.Equals(u"Game/Nav/Cave")) {
        ArmRelease(1, u"CaveVarrokShard", u"CaveVarrokFreed", u"", 10);
        ArmEncounter(1, u"CaveVarrokSeen", 30);
    }
    caveCliff.Stop();
    if (path.Equals(u"Game/Nav/Cliff"))
        caveCliff.Setup(&view);
    if (path.Equals(u"Game/Nav/Courtyard")) {
        ArmRelease(2, u"CourtyardVarrokShard", u"CourtyardVarrokFreed", u"", 30);
        ArmEncounter(2, u"CourtyardVarrokSeen", 8);
    }
    if (path.Equals(u"Game/Nav/Throne")) {
        ArmRelease(3, u"ThroneVarrokShard", u"ThroneVarrokFreed", u"ThroneVarrokReleased", 30);
        finalRose.Setup(&panel);
        AddSetPiece(finalRose, 100);
        ArmEncounter(3, u"ThroneVarrokSeen", 30);
    }
    forestGuardian.Stop();
    if (path.Equals(u"Bonus/Nav/Guardian"))
        forestGuardian.Setup();
}

void SceneNav::AddSetPiece(IEffect& piece, float depth)
{
    piece.SetDepth(depth);
    view.Add(&piece);
}

void SceneNav::ArmRelease(std::int32_t index, const char16_t* shard, const char16_t* freed, const char16_t* released,
                          float depth)
{
    varrokExplode.Setup(&panel, index, WideString(shard), WideString(freed), WideString(released));
    AddSetPiece(varrokExplode, depth);
}

// Only until the encounter has been seen.
void SceneNav::ArmEncounter(std::int32_t index, const char16_t* seen, float depth)
{
    const WideString seenEvent(seen);
    if (GetGameState()->IsEventSet(seenEvent))
        return;
    varrokZoom.Setup(index, seenEvent, &panel);
    AddSetPiece(varrokZoom, depth);
}

void SceneNav::LoadActions()
{
    // All actions are stopped before any is assigned, because the search below takes inactive ones
    // only. They all join the view here, idle ones too, so a loaded action needs no further
    // adding.
    for (const std::unique_ptr<IAction>& action : actions) {
        action->Stop();
        action->SetDepth(0);
        view.Add(action.get());
    }
    GameState& game = *GetGameState();
    for (std::int32_t i = 0; i < location->links.count; ++i) {
        const SceneInfo* child = game.FindScene(location->links[i].name);
        // The scene's XML element supplies the class and the depth, so a link without one gets no
        // action.
        if (!child || (child->kind != sceneKindAction && child->kind != sceneKindZoom) || !child->element)
            continue;
        const char16_t* className = AttributeText(child->element, u"class");
        // Takes the first idle object of the class. Two links of one class get two objects as long
        // as Load has made the first one active; with the whole class in use the link is passed
        // over without an error.
        const auto free = std::find_if(actions.begin(), actions.end(), [className](const std::unique_ptr<IAction>& a) {
            return a->GetTypeName().Equals(className) && !a->IsActive();
        });
        if (free == actions.end())
            continue;
        IAction& action = **free;
        action.Load(child->name, &panel);
        // Depth also ranks the actions for input: OrderedActions puts the highest first. Without
        // the attribute it is 0.
        action.SetDepth(AttributeFloat(child->element, u"depth", 0));
    }
}

void SceneNav::SceneExit() { ambient.Stop(); }

bool SceneNav::IsZoomOpen() const
{
    return std::any_of(actions.begin(), actions.end(), [](const std::unique_ptr<IAction>& action) {
        return action->IsActive() && action->IsBusy() && action->scene && action->scene->kind == sceneKindZoom;
    });
}

void SceneNav::Update(const Timer& frame)
{
    if (state < stateEntered)
        return;
    const float seconds = FrameSeconds(frame);
    timer += seconds;
    if (footstepChannel != -1 && !SoundSystem::Instance()->IsChannelPlaying(footstepChannel))
        footstepChannel = -1;
    for (const std::unique_ptr<IAction>& action : actions)
        action->Update(seconds);
    // Waits for a frame with some time in it and no menu open. The timer then starts again from
    // zero, and input is handled in this same frame instead of the next.
    if (state == stateEntered && timer > 0 && !IsMenuActive()) {
        timer = 0;
        state = stateInteractive;
        HandleInput();
    }
    hintZone.Update(seconds);
    hintButton.Update(seconds);
    NoteNewJournalEntries(panel, timer);
    // Repeated each frame so that a search or puzzle unlocked during the visit gets its highlight;
    // those already active are left alone.
    RefreshHighlights();

    const bool zoomOpen = IsZoomOpen();
    const bool show = !zoomOpen && !panel.IsBusy() && !tutorial.IsActive();
    // While the banner is showing with its timer at zero or above, permission can be given but not
    // withdrawn, so a panel that opens midway does not take it away. In other states it follows
    // show both ways.
    if (show || objectives.state != Objectives::stateShowing || objectives.timer < 0)
        objectives.allowed = show;
    objectives.Update(seconds);

    background.SetPosition(backgroundX, backgroundY, 0);
    background.Commit();
    effects.Update(seconds);
    ambient.Update(seconds);
    view.Update(seconds);
    panel.Update(seconds);

    if (panel.IsMouseOver() || panel.IsBusy() || tutorial.IsShowing())
        helpText.Stop();
    helpText.Update(seconds);

    UpdateSetPieces(seconds);
    tutorial.SetAllowed(!zoomOpen && !panel.IsBusy());
    tutorial.Update(seconds);
    UpdateVoiceLines(seconds);
    TakePendingPickups(panel, pickups);
}

void SceneNav::UpdateSetPieces(float seconds)
{
    for (IEffect* piece : std::initializer_list<IEffect*>{
             &book, &cottageSmoke, &tinTin, &varrokZoom, &varrokExplode, &finalRose, &fox, &fountain,
             &phoenixAspect, &forestGuardian, &caveCliff, &enchantressCottage, &enchantressHut})
        piece->Update(seconds);
}

void SceneNav::Render()
{
    if (state < stateEntered)
        return;
    background.Render();
    caveCliff.Render();
    view.Sort(true);
    view.Render();
    forestGuardian.Render();
    // The actions draw in three passes: highlights right over the scene, overlays above the hint
    // and the objectives, help text above the panel.
    for (const std::unique_ptr<IAction>& action : actions)
        if (action->IsActive())
            action->RenderHighlights();
    enchantressCottage.Render();
    enchantressHut.Render();
    cottageSmoke.Render();
    hintZone.Render();
    objectives.Render();
    for (const std::unique_ptr<IAction>& action : actions)
        if (action->IsActive())
            action->RenderOverlay();
    phoenixAspect.Render();
    if (panel.IsVisible())
        panel.Render();
    hintButton.Render();
    // After the panel: an item flying to the bar passes under the text.
    for (const std::unique_ptr<IAction>& action : actions)
        if (action->IsActive())
            action->RenderHelpText();
    helpText.Render();
    // Last, so the storybook covers the scene and the tutorial covers even the book.
    book.Render();
    tutorial.Render();
}
