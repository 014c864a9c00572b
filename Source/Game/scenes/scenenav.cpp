#include "Game/scenes/scenenav.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/mousedevice.h"
#include "Engine/Win32/timescale.h"
#include "Game/core/gamestate.h"
#include "Game/core/xmlattributes.h"
#include "Game/director/actionregistry.h"
#include "Game/director/zonehelper.h"
#include "Game/gameui/menusystem.h"
#include "Game/scenes/scenesteps.h"
#include "Game/core/players.h"
#include "Port/w32/virtualkeys.h"
#include "Strevan/Win32/clock.h"

#include <algorithm>

namespace {

bool IsTravelKind(std::int32_t kind)
{
    return kind == sceneKindNavigation || kind == sceneKindHiddenObject || kind == sceneKindPuzzle;
}

} // namespace

SceneNav::SceneNav()
    : PlaceholderScene("SceneNav"),
      mouse(InputDevicePool::Instance()->GetMouse()),
      keyboard(InputDevicePool::Instance()->GetKeyboard())
{
}

void SceneNav::SceneEnter()
{
    PlaceholderScene::SceneEnter();
    location = EnterCurrentScene();
    builder.Load(location);
    view.SetScene(&builder);
    DressLocation(ambient, view, location);
    actions.clear();
    clock = 0;
    panel.SetupInventory();
    panel.SetVisible(true);
    panel.SetDepth(panelDepth);
    panel.SetShown(true);
    if (location)
        LoadActions();
    tutorial.Setup(&panel);
}

void SceneNav::SceneExit()
{
    ambient.Stop();
    PlaceholderScene::SceneExit();
}

void SceneNav::LoadActions()
{
    GameState& state = *GetGameState();
    for (std::int32_t i = 0; i < location->links.count; ++i) {
        const SceneInfo* child = state.FindScene(location->links[i].name);
        if (!child || (child->kind != sceneKindAction && child->kind != sceneKindZoom) || !child->element)
            continue;
        std::unique_ptr<IAction> action =
            ActionRegistry::Instance()->Make(WideString(AttributeText(child->element, u"class")));
        if (!action)
            continue;
        action->Load(child->name, &panel);
        action->SetDepth(AttributeFloat(child->element, u"depth", 0.0f));
        view.Add(action.get());
        actions.push_back(std::move(action));
    }
}

std::vector<IAction*> SceneNav::OrderedActions() const
{
    std::vector<IAction*> ordered;
    for (const std::unique_ptr<IAction>& action : actions)
        if (action->IsActive())
            ordered.push_back(action.get());
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](IAction* a, IAction* b) { return a->GetDepth() > b->GetDepth(); });
    return ordered;
}

IAction* SceneNav::BusyAction(const std::vector<IAction*>& ordered)
{
    const auto busy = std::find_if(ordered.rbegin(), ordered.rend(), [](IAction* action) { return action->IsBusy(); });
    return busy == ordered.rend() ? nullptr : *busy;
}

void SceneNav::HandleInput()
{
    GameState& state = *GetGameState();
    if (!location || state.GetPendingLocation().count > 0)
        return;
    // The tutorial's question or a click on its skip text keeps the frame's input.
    tutorial.HandleInput();
    if (tutorial.IsShowing())
        return;
    // An open book takes Escape itself.
    if (keyboard->WasPressed(VK_ESCAPE) && !panel.IsBusy()) {
        OpenDialog(u"ConfirmMainMenu");
        return;
    }
    const float x = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const float y = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));

    // The panel first: in the frame of a drop the item is tried on the actions and goes
    // home unless one of them used it up or keeps it in the hand.
    panel.HandleInput();
    if (panel.WasButtonClicked(UIPanel::menuButton)) {
        OpenDialog(u"ConfirmMainMenu");
        return;
    }
    PanelInventory& bar = *panel.GetInventoryPanel();
    if (const std::optional<HeldItem> item = HeldItemAt(bar, x, y)) {
        if (bar.GetHeldItem()) {
            bar.ReturnHeldItem(OfferHeldItem(*item) != dropKeptInHand);
            return;
        }
        bar.SetHeldItemOverTarget(IsOverTarget(*item));
    }
    // While the panel is in use or under the pointer, the links and decorations take nothing.
    const bool panelTakesPointer = panel.IsBusy() || panel.IsMouseOver();
    if (!panelTakesPointer && !bar.GetHeldItemInfo())
        ambient.HandleInput();
    // A busy action (an open zoom) alone takes the input; so does one that turns busy.
    const std::vector<IAction*> ordered = OrderedActions();
    IAction* busy = BusyAction(ordered);
    for (IAction* action : ordered) {
        if (!busy || busy == action)
            action->HandleInput();
        if (!busy && action->IsBusy())
            busy = action;
    }
    for (IAction* action : ordered)
        if (busy && busy != action)
            action->StopHelpText();
    if (mouse->WasPressed(MouseDevice::buttonLeft) && !busy && !panelTakesPointer)
        FollowLinkAt(x, y);
}

bool SceneNav::IsOverTarget(const HeldItem& item) const
{
    const std::vector<IAction*> ordered = OrderedActions();
    if (IAction* busy = BusyAction(ordered))
        return busy->CanUseItem(item);
    return std::any_of(ordered.begin(), ordered.end(), [&](IAction* action) { return action->CanUseItem(item); });
}

// A busy action (an open zoom) alone is offered the item; otherwise each in turn until
// one takes or refuses it.
std::int32_t SceneNav::OfferHeldItem(const HeldItem& item)
{
    std::vector<IAction*> ordered = OrderedActions();
    if (IAction* busy = BusyAction(ordered))
        ordered = {busy};
    std::int32_t result = dropNotTaken;
    for (IAction* action : ordered) {
        result = action->UseItem(item);
        if (result > dropNotTaken)
            break;
    }
    return result;
}

// Among the links under the pointer, a hidden-object scene or puzzle still open wins
// over a location, the deeper one first; a locked scene is not entered.
void SceneNav::FollowLinkAt(float x, float y)
{
    GameState& state = *GetGameState();
    const SceneLink* target = nullptr;
    const SceneInfo* targetScene = nullptr;
    for (std::int32_t i = 0; i < location->links.count; ++i) {
        const SceneLink& link = location->links[i];
        const SceneInfo* scene = state.FindScene(link.name);
        if (!scene)
            continue;
        ZoneHelper zone;
        zone.Set(&link.zone, link.mask.data);
        if (!zone.HitTest(x, y))
            continue;
        const bool better = scene->kind == sceneKindNavigation
            ? !target
            : !scene->complete && !scene->locked
                && (!target || targetScene->kind == sceneKindNavigation || targetScene->depth < scene->depth);
        if (better) {
            target = &link;
            targetScene = scene;
        }
    }
    if (target && IsTravelKind(targetScene->kind) && !targetScene->locked)
        RequestNavigation(target->name);
}

void SceneNav::Update(const Timer& frame)
{
    if (!location)
        return;
    const float seconds = FrameSeconds(frame);
    for (const std::unique_ptr<IAction>& action : actions)
        action->Update(seconds);
    clock += seconds;
    ambient.Update(seconds);
    view.Update(seconds);
    // Before the panel, whose bar it may keep raised; its zoom holds for the frame's drawing.
    tutorial.Update(seconds);
    panel.Update(seconds);
    TakePendingPickups(panel, pickups);
    NoteNewJournalEntries(panel, clock);
}

void SceneNav::Render()
{
    if (!location)
        return;
    view.Render();
    for (const std::unique_ptr<IAction>& action : actions)
        if (action->IsActive())
            action->RenderHighlights();
    for (const std::unique_ptr<IAction>& action : actions)
        if (action->IsActive())
            action->RenderOverlay();
    // Over an open close-up's window and backdrop.
    if (panel.IsVisible())
        panel.Render();
    tutorial.Render();
}
