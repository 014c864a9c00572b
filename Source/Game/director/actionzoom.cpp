/*
 * Shows a close-up window over the scene, opened through a trigger zone and closed by its button,
 * a press outside it or the completed scene. zoomState runs from closed to open to closing and
 * back: ToggleZoom makes the first two steps, and Update makes the last when the fade is over.
 * Update also derives windowAlpha from timer, which fades the border and the zoom images together.
 * What lies in the scene and what lies in the window are kept in two layers, drawn by Render and
 * RenderOverlay.
 */
#include "Game/director/actionzoom.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/core/closeup.h"
#include "Game/core/gamestate.h"
#include "Game/core/objectivestate.h"
#include "Game/core/soundeffects.h"
#include "Game/core/xmlattributes.h"
#include "Game/gameui/uipanel.h"
#include "Strevan/Common/xmlnode.h"

#include <algorithm>

namespace {
constexpr std::int32_t windowAreaHeight = 624; // the screen above the inventory bar
constexpr std::int32_t windowAreaTop = 24;

// Leaves out interactionShow, which Update completes without the player; a zoom with nothing but
// such acts therefore does not close by itself.
bool IsPlayableType(std::int32_t type)
{
    return type == interactionHover || type == interactionClick || type == interactionDrop
        || type == interactionCustom;
}
} // namespace

Action_Zoom::Action_Zoom()
{
    SetTypeName(u"Action_Zoom");
    cursorPriority = zoomCursorPriority;
}

Action_Zoom::~Action_Zoom()
{
    ForgetOpenZoom();
    sceneLayer.Clear();
    zoomLayer.Clear();
}

void Action_Zoom::ForgetOpenZoom()
{
    // A closed zoom calls this in each Update, so without the comparison it would clear the
    // close-up flag that another, open zoom has just set.
    if (openZoom == this) {
        openZoom = nullptr;
        SetCloseUpOpen(false);
    }
}

void Action_Zoom::RememberOpenZoom()
{
    openZoom = this;
    SetCloseUpOpen(true);
}

std::int32_t Action_Zoom::Load(const WideString& name, UIPanel* ownerPanel)
{
    IAction::Load(name, ownerPanel);
    cursorPriority = zoomCursorPriority;
    sceneLayer.Clear();
    zoomLayer.Clear();
    sceneImages.Clear();
    zoomImages.Clear();
    if (!scene)
        return 0;

    const XmlNode* borderElement = scene->element->FindChild(u"data/border");
    const std::int32_t width = borderElement ? AttributeInt(borderElement, u"width", defaultWindowSize) : defaultWindowSize;
    const std::int32_t height =
        borderElement ? AttributeInt(borderElement, u"height", defaultWindowSize) : defaultWindowSize;
    const std::int32_t x = (GameProcess::GetScreenWidth() - width) / 2;
    // Centres the window in the area above the inventory bar and shifts it down by the top margin:
    // a height of 400 gives (624 - 400) / 2 + 24 = 136.
    const std::int32_t y = (windowAreaHeight - height) / 2 + windowAreaTop;
    window.Set(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height));

    border.Setup(window);
    border.SetDepth(borderDepth);
    zoomLayer.Add(&border);
    helpText.SetDepth(helpTextDepth);
    zoomLayer.Add(&helpText);

    const float origin[2] = {window.x, window.y};
    GetGameState()->SetInteractionOrigin(name, origin);
    for (std::int32_t i = 0; i < acts.count; ++i) {
        acts[i].SetDepth(actDepth);
        zoomLayer.Add(&acts[i]);
    }
    LoadImages(u"data/image", sceneImages, sceneLayer, 0, 0);
    // Zoom images are placed relative to the window's corner, scene images relative to 0, 0.
    LoadImages(u"data/zoom", zoomImages, zoomLayer, window.x, window.y);

    trigger.Set(&scene->zone, scene->mask.data);
    triggerHighlight.Stop();
    timer = 0;
    windowAlpha = 0;
    zoomState = closed;
    return 0;
}

void Action_Zoom::ToggleZoom(float delay)
{
    if (zoomState == closed) {
        PlaySfxEx("sfx.zoomenter", soundVolume, centrePan, 0);
        zoomState = open;
        timer = 0;
    } else if (zoomState == open) {
        PlaySfxEx("sfx.zoomexit", soundVolume, centrePan, delay);
        zoomState = closing;
        busyState = idle;
        // A negative timer holds the window at its present alpha until the delay is over: with a
        // delay of 0.5 the fade starts after 0.5 s and the zoom is closed fadeSeconds later.
        timer = -delay;
    }
    helpText.Stop();
}

void Action_Zoom::Stop()
{
    busyState = idle;
    helpText.Stop();
    timer = 0;
    zoomState = stopped;
    windowAlpha = 0;
    ForgetOpenZoom();
}

void Action_Zoom::HandleInput()
{
    if (!IsActive() || (owner && owner->IsBusy()))
        return;
    const float x = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const float y = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
    const bool pressed = mouse->WasPressed(MouseDevice::buttonLeft);
    const bool inside = window.Contains(x, y);
    if ((zoomState == open || zoomState == closing) && inside)
        mouse->SetCursor(cursorArrow, cursorPriority - 1);
    if (zoomState == open) {
        // The border follows zoomState in Update, so the button is not polled between the opening
        // click and that Update.
        if (border.state == ZoomBorder::open)
            border.closeButton.Update();
        if (border.closeButton.IsClicked() || (!inside && pressed)) {
            ToggleZoom(0);
            return;
        }
    }
    // Tested after the closing input, so that an open window can still be dismissed when the scene
    // no longer takes input.
    if (SceneClosed())
        return;
    if (zoomState == closed) {
        if (trigger.HitTest(x, y)) {
            mouse->SetCursor(cursorSearch, depth);
            if (pressed)
                ToggleZoom(0);
        }
        return;
    }
    HandleHover();
}

void Action_Zoom::Update(float seconds)
{
    if (!IsActive())
        return;
    EndBusyFrame();
    timer += seconds;
    if (zoomState == open && timer > 0) {
        windowAlpha = std::min(timer / fadeSeconds, 1.0f);
    } else if (zoomState == closing) {
        if (timer > 0)
            windowAlpha = std::max(1 - timer / fadeSeconds, 0.0f);
        if (timer >= fadeSeconds) {
            timer = 0;
            zoomState = closed;
        }
    }

    // Neither branch runs while closing, so the zoom stays the remembered close-up until its fade
    // has ended.
    if (zoomState == open) {
        if (owner)
            owner->GetInventoryPanel()->KeepOpen();
        RememberOpenZoom();
    } else if (zoomState == closed) {
        ForgetOpenZoom();
    }

    if (border.state != ZoomBorder::notSetUp) {
        const std::int32_t borderState = zoomState == open ? ZoomBorder::open : ZoomBorder::closed;
        if (border.state != borderState) {
            border.state = borderState;
            border.closeButton.Reset();
        }
    }
    border.alpha = windowAlpha;
    border.Update(seconds);

    GameState* state = GetGameState();
    bool playable = false;
    for (std::int32_t i = 0; i < acts.count; ++i) {
        InteractionHelper& act = acts[i];
        const InteractionInfo& info = *act.interaction;
        if (zoomState == open && act.IsPlayable() && info.type == interactionShow)
            state->InteractionComplete(info.scene->name, info.name);
        playable = playable || IsPlayableType(info.type);
        act.SetVisible(zoomState == open);
        act.Update(seconds);
    }
    for (std::int32_t i = 0; i < sceneImages.count; ++i)
        UpdateImage(sceneImages[i], seconds, 1.0f);
    bool settled = true;
    for (std::int32_t i = 0; i < zoomImages.count; ++i) {
        // Kept apart from the && below, which would skip UpdateImage for the remaining images once
        // one is not settled.
        const bool imageSettled = UpdateImage(zoomImages[i], seconds, windowAlpha);
        settled = settled && imageSettled;
    }
    UpdateTriggerHighlight(playable, settled);

    if (state->GetPendingLocation().count > 0)
        helpText.Stop();
    triggerHighlight.Update(seconds);
    helpText.Update(seconds);
}

bool Action_Zoom::AnyActObjectiveSet() const
{
    for (std::int32_t i = 0; i < acts.count; ++i)
        if (IsObjectiveStateSet(acts[i].interaction->objective))
            return true;
    return false;
}

void Action_Zoom::UpdateTriggerHighlight(bool playable, bool zoomImagesSettled)
{
    if (scene->complete) {
        triggerHighlight.Stop();
        // The window of a completed scene closes by itself once its images have finished fading.
        // ToggleZoom leaves the open state, so this does not start again in the next frame.
        if (playable && zoomImagesSettled && zoomState == open)
            ToggleZoom(autoCloseDelay);
        return;
    }
    if (scene->locked || scene->glintLevel <= 0) {
        triggerHighlight.Stop();
        return;
    }
    // A highlight that is already active keeps running and is not set up again in each frame.
    if (triggerHighlight.IsActive())
        return;
    const FRect zone = trigger.GetRect();
    if (trigger.mask)
        triggerHighlight.SetImage(trigger.mask, zone.x, zone.y, 1.0f, 0);
    else
        triggerHighlight.SetRect(zone, 0);
    if (scene->glintLevel == 1)
        triggerHighlight.StartIdleSparkle(AnyActObjectiveSet());
}

bool Action_Zoom::CanUseItem(const HeldItem& item)
{
    if (SceneClosed() || (zoomState != closed && zoomState != open))
        return false;
    if (zoomState == open)
        return IAction::CanUseItem(item);
    if (!trigger.HitTestItem(item))
        return false;
    // A closed zoom answers for the acts inside it: the item counts as usable on the trigger if a
    // playable act would accept it.
    for (std::int32_t i = 0; i < acts.count; ++i)
        if (acts[i].IsPlayable() && acts[i].AcceptsItem(item.name))
            return true;
    return false;
}

std::int32_t Action_Zoom::UseItem(const HeldItem& item)
{
    if (SceneClosed())
        return dropNotTaken;
    if (zoomState == closed && trigger.HitTestItem(item)) {
        // The first drop just opens the window and leaves the item in hand; a second one, on a
        // zone inside, can then use it.
        ToggleZoom(0);
        return dropKeptInHand;
    }
    if (zoomState == open)
        return DropItemOnZones(item);
    return dropNotTaken;
}

void Action_Zoom::Render()
{
    if (!IsActive())
        return;
    sceneLayer.Sort(true);
    sceneLayer.Render();
    triggerHighlight.Render();
}

void Action_Zoom::RenderOverlay()
{
    if (!IsActive())
        return;
    // Drawn ahead of the layer and outside its depth order, so the backdrop lies beneath all the
    // window's contents.
    if (border.state != ZoomBorder::notSetUp)
        border.backdrop.Render();
    zoomLayer.Sort(true);
    zoomLayer.Render();
}
