/*
 * Runs an action whose acts lie directly in the scene. Load fills the images and sets runState,
 * Update completes the acts that need no player and moves runState to sceneDone, and the input
 * methods go through TakesInput, which refuses once that has happened. Stop makes the action
 * inactive until the next Load.
 */
#include "Game/director/actioninscene.h"

#include "Game/core/gamestate.h"
#include "Game/gameui/uipanel.h"

Action_InScene::Action_InScene()
{
    SetTypeName(u"Action_InScene");
}

Action_InScene::~Action_InScene()
{
    // The images are declared after the layer and so are destroyed before it; emptying the layer
    // first keeps it from referring to sprites that are gone. Load clears in the same order.
    imageLayer.Clear();
}

std::int32_t Action_InScene::Load(const WideString& name, UIPanel* ownerPanel)
{
    IAction::Load(name, ownerPanel);
    imageLayer.Clear();
    images.Clear();
    if (scene)
        LoadImages(u"data/image", images, imageLayer, 0, 0);
    runState = scene && scene->complete ? sceneDone : running;
    return 0;
}

bool Action_InScene::TakesInput() const
{
    return runState == running && !SceneClosed();
}

bool Action_InScene::CanUseItem(const HeldItem& item)
{
    return TakesInput() && IAction::CanUseItem(item);
}

std::int32_t Action_InScene::UseItem(const HeldItem& item)
{
    return TakesInput() ? DropItemOnZones(item) : dropNotTaken;
}

void Action_InScene::HandleInput()
{
    if (!IsActive() || (owner && owner->IsBusy()) || !TakesInput())
        return;
    cursorPriority = depth;
    HandleHover();
}

void Action_InScene::Update(float seconds)
{
    if (!IsActive())
        return;
    EndBusyFrame();
    GameState* state = GetGameState();
    for (std::int32_t i = 0; i < acts.count; ++i) {
        InteractionHelper& act = acts[i];
        const InteractionInfo& info = *act.interaction;
        // An act of this type waits for no click or item: it is completed in the first frame in
        // which it is playable.
        if (act.IsPlayable() && info.type == interactionShow)
            state->InteractionComplete(info.scene->name, info.name);
        act.Update(seconds);
    }
    // sceneDone still counts as active, so the images go on fading after input has ended.
    if (scene && scene->complete)
        runState = sceneDone;
    if (state->GetPendingLocation().count > 0)
        helpText.Stop();
    helpText.Update(seconds);
    for (std::int32_t i = 0; i < images.count; ++i)
        UpdateImage(images[i], seconds, 1.0f);
}

void Action_InScene::Stop()
{
    helpText.Stop();
    busyState = idle;
    runState = stopped;
}

void Action_InScene::Render()
{
    if (!IsActive())
        return;
    imageLayer.Sort(true);
    imageLayer.Render();
}

void Action_InScene::RenderHighlights()
{
    for (std::int32_t i = 0; i < acts.count; ++i)
        acts[i].Render();
}

void Action_InScene::RenderHelpText()
{
    if (IsActive())
        helpText.Render();
}
