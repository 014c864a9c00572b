// The navigation scene's input: who takes a click in which order, how the item in hand
// is offered to the actions, the hint mirror, the characters' lines and the links to
// travel by.
#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/mousedevice.h"
#include "Engine/Win32/gameprocess.h"
#include "Game/core/gamestate.h"
#include "Game/core/players.h"
#include "Game/core/soundeffects.h"
#include "Game/core/voices.h"
#include "Game/director/actionzoom.h"
#include "Game/director/zonehelper.h"
#include "Game/gameui/menusystem.h"
#include "Game/gameui/panelinventory.h"
#include "Game/scenes/scenenav.h"
#include "Port/w32/virtualkeys.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Resources/resourceloader.h"
#include "Strevan/Win32/fmodsound.h"
#include "Strevan/Win32/soundsample.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

bool IsTravelKind(std::int32_t kind)
{
    return kind == sceneKindNavigation || kind == sceneKindHiddenObject || kind == sceneKindPuzzle;
}

bool IsOpen(const InteractionInfo* interaction) { return interaction && !interaction->done && !interaction->locked; }

// The step sounds of a surface: how the key is formatted and which number it takes.
struct Footsteps {
    const char* surface;
    const char* format;
    int last;          // the numbers run from 0 to this
    bool lowBit = false; // the number is a raw draw's lowest bit
};

constexpr Footsteps footsteps[] = {
    {"forest", "nav.sfx.walk_forest%02d", 1, true}, {"stone", "nav.sfx.walk_stone%02d", 1, true},
    {"marble", "nav.sfx.walk_marble%02d", 1},       {"sewer", "nav.sfx.walk_sewer%02d", 0},
    {"snow", "nav.sfx.walk_snow%02d", 4},           {"wood", "nav.sfx.walk_wood%02d", 7},
    {"zeppelin", "nav.sfx.walk_zeppelin%02d", 0},
};

// The searches that open in the storybook instead of by travel.
bool IsBookSearch(const WideString& name) { return name.Equals(u"find15_hansel") || name.Equals(u"find15_tmr"); }

} // namespace

std::vector<IAction*> SceneNav::OrderedActions() const
{
    std::vector<IAction*> ordered;
    for (const std::unique_ptr<IAction>& action : actions)
        if (action->IsActive())
            ordered.push_back(action.get());
    // Depths 5, 20, 5 come out as 20 and then the two fives in array order. The pointers are
    // borrowed from the actions array.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](IAction* a, IAction* b) { return a->GetDepth() > b->GetDepth(); });
    return ordered;
}

IAction* SceneNav::BusyAction(const std::vector<IAction*>& ordered)
{
    // Searched from the back, so of two busy actions the one with the lower depth is taken.
    const auto busy = std::find_if(ordered.rbegin(), ordered.rend(), [](IAction* action) { return action->IsBusy(); });
    return busy == ordered.rend() ? nullptr : *busy;
}

// Offers the frame's input in a fixed order: tutorial, panel, menu, guardian, hint mirror,
// actions, characters and at last the links. The later stages work on what the earlier ones left,
// through an early return or through panelBusy, busy and held.
void SceneNav::HandleInput()
{
    mouse->ClearUnsetCursor();
    // The tutorial's question or a click on its skip text keeps the frame's input.
    tutorial.HandleInput();
    // A pending location means that a journey has been asked for; further clicks must not start
    // another.
    if (tutorial.IsShowing() || enchantressCottage.IsRunning() || enchantressHut.IsShowing()
        || state != stateInteractive || !location || GetGameState()->GetPendingLocation().count > 0)
        return;
    const float x = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const float y = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
    tinTin.HandleInput();

    // Asked before and after the panel's turn: a click that closes something on the panel, or
    // opens it, must not reach the scene behind it in the same frame.
    const bool panelWasBusy = panel.IsBusy();
    panel.HandleInput();
    const bool panelBusy = panelWasBusy || panel.IsBusy();
    // An open book takes Escape itself.
    if (panel.WasButtonClicked(UIPanel::menuButton) || (keyboard->WasPressed(VK_ESCAPE) && !panelBusy)) {
        OpenDialog(u"ConfirmMainMenu");
        return;
    }

    // An item is in hand from the click that takes it to the click that drops it; the
    // bar names it only in the frame of the drop.
    PanelInventory& bar = *panel.GetInventoryPanel();
    const std::optional<HeldItem> held = HeldItemAt(bar, x, y);
    if (!panelBusy) {
        // The moonstone in hand holds back the attack; any other item does not.
        if (!held || !held->name.Equals(u"inv_moonstone"))
            forestGuardian.Attack();
        if (!held)
            ambient.HandleInput();
    }

    const std::vector<IAction*> ordered = OrderedActions();
    IAction* busy = BusyAction(ordered);
    if (!busy && !held && panel.WasButtonClicked(UIPanel::mirrorButton) && GetCurrentProfile()->IsHintReady()
        && !tutorial.IsShowing()) {
        // A started hint ends the frame's input. With nothing to point at the rest goes on.
        Hint(true);
        if (hintZone.IsActive())
            return;
    }
    // Taken over from the result, since an action can become busy in this very frame and the links
    // must know.
    busy = HandleActions(ordered, busy, bar, held);

    if (!panel.IsVisible()) {
        helpText.Stop();
        return;
    }
    if (mouse->WasPressed(MouseDevice::buttonLeft) && !panelBusy && !held
        && Voices::Instance()->GetSilenceTime() > characterSilence)
        PlayCharacterLines(x, y);
    HandleLinks(x, y, panelBusy, busy, held.has_value());
    helpText.UpdateHover(x, y);
}

// A busy action alone takes the input. With an item in hand the front-most action that
// would take it is the only one offered the drop; the others get neither.
IAction* SceneNav::HandleActions(const std::vector<IAction*>& ordered, IAction* busy, PanelInventory& bar,
                                 const std::optional<HeldItem>& held)
{
    // The first pass gives out the input and finds the taker of the held item; the second hands
    // over the drop once the taker and the busy action are settled.
    IAction* target = nullptr;
    for (IAction* action : ordered) {
        // Tested again although the list was built from active actions only: one earlier in the
        // loop may have stopped this one meanwhile.
        if (!action->IsActive())
            continue;
        if (!held && (!busy || busy == action))
            action->HandleInput();
        // The first action to turn busy shuts out those behind it for the rest of this pass.
        if (action->IsBusy() && !busy)
            busy = action;
        if (held && !target && action->CanUseItem(*held))
            target = action;
    }
    // The taker counts as busy from here on, so the other actions lose their help text and the
    // caller's links neither travel nor show a name.
    if (held && !busy)
        busy = target;
    // An item does not pass a busy action to reach a taker elsewhere.
    if (busy && busy != target)
        target = nullptr;

    const bool dropping = held && bar.GetHeldItem();
    const bool easy = GetCurrentProfile()->GetDifficulty() == 0;
    bool overTarget = false;
    std::int32_t result = 0;
    for (IAction* action : ordered) {
        if (!action->IsActive())
            continue;
        if (busy && busy != action)
            action->StopHelpText();
        if (easy && held && action == target && action->CanUseItem(*held))
            overTarget = true;
        // With nobody busy and no taker, the drop goes to the active actions from the front until
        // one answers above dropNotTaken.
        if (dropping && (!busy || busy == action)) {
            result = action->UseItem(*held);
            if (result > dropNotTaken)
                break;
        }
    }
    // Sent on every call, so the mark goes out as soon as the item leaves the target.
    bar.SetHeldItemOverTarget(overTarget);
    if (dropping)
        bar.ReturnHeldItem(result != dropKeptInHand);
    return busy;
}

// Goes through all the links, each listed name having its own condition, and does not stop at the
// first line played.
void SceneNav::PlayCharacterLines(float x, float y)
{
    GameState& game = *GetGameState();
    Voices& voices = *Voices::Instance();
    const Action_Zoom* zoom = Action_Zoom::GetOpenZoom();
    const int px = static_cast<int>(x);
    const int py = static_cast<int>(y);
    const auto play = [&voices](const char16_t* set, float delay = 0) {
        voices.PlayRandom(WideString(set), false, delay);
    };
    for (std::int32_t i = 0; i < location->links.count; ++i) {
        const WideString& name = location->links[i].name;
        const SceneInfo* child = game.FindScene(name);
        const auto interaction = [&](const char16_t* act) { return game.FindInteraction(name, WideString(act)); };
        const auto childHolds = [&] { return child && child->zone.Contains(px, py); };
        // An interaction's rectangle holds the pointer, inside the open window when there is one.
        const auto holds = [&](const InteractionInfo* act) {
            if (!zoom)
                return act->zone.Contains(px, py);
            // Inside a zoom the rectangles are relative to its window: with the window at 200, 100
            // a click at 250, 160 is tested as 50, 60.
            return act->zone.Contains(px - static_cast<int>(zoom->GetWindowRect().x),
                                      py - static_cast<int>(zoom->GetWindowRect().y));
        };
        const bool inZoom = zoom && zoom->GetSceneName().Equals(name);
        if (name.Equals(u"saucysated")) {
            if (child && child->complete && childHolds())
                play(u"VO_Leprechaun_Rock");
        } else if (name.Equals(u"pinocchio_noseless")) {
            const InteractionInfo* nose = interaction(u"NoNose");
            // Done is not asked for, unlike in IsOpen, so the line can still play after the
            // interaction is finished.
            if (!zoom && nose && !nose->locked && holds(nose))
                play(u"VO_PinocchioRandom");
        } else if (name.Equals(u"mrbeak_castlevo")) {
            if (zoom)
                continue;
            const WideString heard(u"MrBeakCastleVO");
            // The first click to get here, wherever it lands, sets this event and plays nothing;
            // later ones can play the line while the scene is neither locked nor complete and
            // HelpMrBeakHome is set.
            if (!game.IsEventSet(heard))
                game.SetEvent(heard, true);
            else if (game.IsEventSet(WideString(u"HelpMrBeakHome")) && child && !child->locked && !child->complete
                     && childHolds())
                play(u"VO_MrBeak_CastleClick", 0.15f);
        } else if (name.Equals(u"mrbeak_home")) {
            if (!zoom && child && child->complete && childHolds())
                play(u"VO_MrBeak_HomeClick");
        } else if (name.Equals(u"zoom_beak2")) {
            const InteractionInfo* cup = interaction(u"DropCup");
            if (inZoom && IsOpen(cup) && holds(cup))
                play(u"VO_MrBeak_Tea");
        } else if (name.Equals(u"zoom_loom")) {
            const InteractionInfo* oil = interaction(u"Oil");
            if (inZoom && IsOpen(oil) && holds(oil))
                play(u"VO_Spindler_Oil");
            // Tested on the oil's rectangle, which is why oil is needed even when it is done: the
            // same spot answers for the thread.
            if (inZoom && oil && IsOpen(interaction(u"Thread")) && holds(oil))
                play(u"VO_Spindler_Random1");
        } else if (name.Equals(u"zoom_loom_web")) {
            const InteractionInfo* web = interaction(u"Web");
            if (inZoom && IsOpen(web) && holds(web))
                play(game.IsEventSet(WideString(u"OwlFlight")) ? u"VO_Spindler_Random2" : u"VO_Spindler_Random1");
            else if (!inZoom && child && child->complete && childHolds())
                play(u"VO_Spindler_Random2");
        } else if (name.Equals(u"gardener_text")) {
            const InteractionInfo* butler = interaction(u"Butler");
            if (!zoom && IsOpen(butler) && holds(butler))
                play(u"VO_Butler_Courtyard");
        } else if (name.Equals(u"gardenergrounds_text")) {
            const InteractionInfo* butler = interaction(u"Butler");
            // Unlike the butler of gardener_text, this one goes on answering after his interaction
            // is done.
            if (!zoom && butler && !butler->locked && holds(butler))
                play(u"VO_Butler_Grounds");
        }
    }
}

// A hidden-object scene or puzzle still open wins over a location, the deeper one first,
// the first on equal depth. A location shows its name; a locked one does not travel.
void SceneNav::HandleLinks(float x, float y, bool panelBusy, IAction* busy, bool held)
{
    GameState& game = *GetGameState();
    const SceneLink* target = nullptr;
    const SceneInfo* targetScene = nullptr;
    float targetDepth = 0;
    // Over the panel, or with it busy, the loop does not run; target stays null and the name goes
    // away.
    for (std::int32_t i = 0; i < location->links.count && !panel.IsMouseOver() && !panelBusy; ++i) {
        const SceneLink& link = location->links[i];
        const SceneInfo* scene = game.FindScene(link.name);
        if (!scene)
            continue;
        ZoneHelper zone;
        zone.Set(&link.zone, link.mask.data);
        // An action scene can be hit through its open interactions as well. It cannot be travelled
        // to, but as the chosen target it keeps a click from reaching a location behind it.
        const bool hit = zone.HitTest(x, y) || (scene->kind == sceneKindAction && HitsOpenInteraction(*scene, x, y));
        if (!hit)
            continue;
        bool chosen = false;
        if (scene->kind == sceneKindNavigation) {
            // The first location hit holds until an open scene of another kind replaces it,
            // whatever the depths. Among those others depth 20 replaces 10, and a second 20 does
            // not replace the first.
            chosen = !target;
        } else if (!scene->complete && !scene->locked
                   && (!target || targetScene->kind == sceneKindNavigation || targetDepth < scene->depth)) {
            chosen = true;
            targetDepth = scene->depth;
        }
        if (chosen) {
            target = &link;
            targetScene = scene;
            // A copy, which keeps the last link after the pointer has left.
            hoverLink = link;
        }
    }
    if (!target || !IsTravelKind(target->kind)) {
        helpText.Stop();
        return;
    }
    // A busy action's own cursor stands; the link's is set just where none was asked for.
    if (!busy || mouse->RequestedCursor() == cursorDefault)
        mouse->SetCursor(target->cursor, targetDepth);
    if (!busy && !held && mouse->WasPressed(MouseDevice::buttonLeft))
        Travel(*target);
    // Places, searches and puzzles alike name where they lead.
    if (!busy)
        ShowLocationName(*target);
    else
        helpText.Stop();
}

bool SceneNav::HitsOpenInteraction(const SceneInfo& scene, float x, float y) const
{
    MemPodPool<InteractionInfo*> acts;
    GetGameState()->CollectInteractions(scene.name, acts);
    for (std::int32_t i = 0; i < acts.count; ++i) {
        const InteractionInfo& act = *acts[i];
        if (!IsOpen(&act) || act.cursor == cursorDefault)
            continue;
        ZoneHelper zone;
        zone.Set(&act.zone, act.mask.data);
        if (zone.HitTest(x, y))
            return true;
    }
    return false;
}

void SceneNav::ShowLocationName(const SceneLink& link)
{
    WideString key;
    // The link find15_tmr, for example, is looked up under Loc_find15_tmr.
    key.Format(u"Loc_%ls", link.name.data);
    WideString name;
    ExpandStringVar(key.data, name);
    // Hovering leads here on each frame, so the text is built again only when it changes.
    if (helpText.IsActive() && helpText.GetText().Equals(name.data))
        return;
    helpText.ShowFullScreen(name.data, -1);
    helpText.BuildFrame(1);
    helpText.SetPointerOffset(12, 20);
    const auto offsetX = static_cast<float>(GameProcess::GetViewOffsetX());
    const auto offsetY = static_cast<float>(GameProcess::GetViewOffsetY());
    // Leaves 16 pixels at either side of the view: with an offset of 100 and a screen 1600 wide,
    // the text may run from 116 to 1484.
    helpText.SetBounds(FRect{offsetX + 16, offsetY, static_cast<float>(GameProcess::GetScreenWidth()) - 2 * offsetX - 32,
                             static_cast<float>(GameProcess::GetScreenHeight()) - 28});
}

void SceneNav::Travel(const SceneLink& link)
{
    const SceneInfo* scene = GetGameState()->FindScene(link.name);
    // Returns before the state changes, so a click on a locked place leaves the scene interactive.
    if (!scene || scene->locked)
        return;
    if (IsBookSearch(link.name)) {
        book.Open(&link.name);
        panel.SetVisible(false);
    } else {
        RequestNavigation(link.name);
        PlayFootstep(link.travelSound.data);
    }
    // HandleInput then refuses further clicks, while Update and Render go on, as this value is
    // above stateEntered.
    state = stateLeaving;
}

// With no free effects channel there is no step.
void SceneNav::PlayFootstep(const char* surface)
{
    SoundSystem& sound = *SoundSystem::Instance();
    // The channel number is static, so a step begun in one location also holds off the next one
    // after entering another.
    if (footstepChannel != -1 && sound.IsChannelPlaying(footstepChannel))
        return;
    const auto steps = std::find_if(std::begin(footsteps), std::end(footsteps), [surface](const Footsteps& f) {
        return surface && std::strcmp(f.surface, surface) == 0;
    });
    if (steps == std::end(footsteps))
        return;
    int number = 0;
    // A draw of 3 on snow gives nav.sfx.walk_snow03; a surface whose last number is 0 skips the
    // draw and uses 00.
    if (steps->lowBit)
        number = static_cast<int>(globalRng.NextUInt32() & 1);
    else if (steps->last > 0)
        number = globalRng.RandomRange(0, steps->last);
    char key[64];
    std::snprintf(key, sizeof key, steps->format, number);
    footstepChannel = sound.AllocChannel(soundGroupEffects);
    if (footstepChannel == -1)
        return;
    auto* sample = dynamic_cast<SoundSample*>(ResourceLoader::Instance()->Find(key));
    if (!sample)
        return;
    sound.SetChannelSample(footstepChannel, sample);
    sound.Play(footstepChannel, 0, -1);
    sound.SetChannelVolume(footstepChannel, 1, 0);
    sound.SetChannelRepeat(footstepChannel, 1, 0);
}
