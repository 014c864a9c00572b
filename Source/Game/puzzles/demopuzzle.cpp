/*
 * Plays a one-lever puzzle as a small state machine. Create loads the saved pull count, the first
 * Update with time in it opens play, and HandleInput counts and saves each click on the lever. The
 * deciding click and Skip both go through StartSolving, which reports the solution; one second
 * later Update marks the puzzle solved. The lever's frame follows from the pull count alone, so a
 * restored puzzle needs no extra step to show it.
 */
#include "Game/puzzles/demopuzzle.h"

#include "Engine/layermanager.h"
#include "Game/core/gamerecords.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/panelinventory.h"
#include "Game/gameui/uipanel.h"
#include "Game/puzzles/puzzleacts.h"

void DemoPuzzle::Create(UIPanel* panel, LayerManager* layerManager)
{
    IPuzzle::Create(panel, layerManager);
    SetWholeImage(background, FindTexture("puzzle.background"));
    background.SetAnchor(0, 0);
    background.SetPosition(0, 0, 0);
    SetGridImage(lever, FindTexture("puzzle.lever"), leverZone.width, leverZone.height, 2, 2, 1);
    lever.SetAnchor(0, 0);
    lever.SetPosition(static_cast<float>(leverZone.x), static_cast<float>(leverZone.y), 0);
    lever.SetDepth(leverDepth);
    layers->Add(&lever);
    timer = 0;
    state = created;
    solvedByPlay = 0;
    pulls = 0;
    LoadState(pulls);
}

void DemoPuzzle::Update(float seconds)
{
    if (!IsActive())
        return;
    IPuzzle::Update(seconds);
    timer += seconds;
    if (state == created && timer > 0) {
        state = playing;
        timer = 0;
        owner->ShowSkipMeter(true);
    } else if (state == solving && timer >= closingSeconds) {
        state = solved;
        timer = 0;
    }
    background.Commit();
    lever.SetFrame(pulls > 0 ? leverDown : leverUp);
    lever.Commit();
}

void DemoPuzzle::Stop()
{
    IPuzzle::Stop();
    state = idle;
    timer = 0;
}

void DemoPuzzle::HandleInput()
{
    // A click with an item in hand drops the item; it does not pull the lever.
    const bool holding = owner && owner->GetInventoryPanel() && owner->GetInventoryPanel()->GetHeldItem();
    if (!PassesInputGuard())
        return;
    const bool wasHovered = leverHovered;
    // Cleared before the early return, so picking up an item counts as leaving the lever, and the
    // select sound plays again when hovering resumes.
    leverHovered = false;
    if (state != playing || holding)
        return;
    leverHovered = leverZone.Contains(mouse->GetAxis(MouseDevice::axisX), mouse->GetAxis(MouseDevice::axisY));
    if (!leverHovered)
        return;
    mouse->SetCursor(cursorInteract, leverDepth);
    const bool pressed = mouse->WasPressed(0);
    if (pressed || !wasHovered)
        PlaySfxOnce("sfx.select", 1, selectSeconds);
    if (!pressed)
        return;
    ++pulls;
    SaveState(pulls);
    if (pulls >= pullsToSolve) {
        solvedByPlay = 1;
        StartSolving();
    }
}

void DemoPuzzle::Skip()
{
    // Leaves pulls and solvedByPlay untouched, so a skipped lever keeps the frame it had.
    if (state == playing)
        StartSolving();
}

void DemoPuzzle::StartSolving()
{
    state = solving;
    timer = 0;
    owner->ShowSkipMeter(false);
    CompleteInteraction(u"Puzzle");
}

void DemoPuzzle::Render()
{
    if (IsActive())
        background.Render();
}
