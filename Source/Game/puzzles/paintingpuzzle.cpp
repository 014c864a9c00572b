/*
 * Runs a short animation that waits on two interactions of the scene. Create places the sprites
 * and restores the saved state, then Update moves through the states: the first interaction starts
 * Tilt, Tilt hands over to Slide, and the second interaction, looked at during the slide state,
 * starts the closing. Both movements ease towards their end values and work on tilt and paintingY,
 * which Update copies to the two pictures together so that they stay aligned during the
 * cross-fade.
 */
#include "Game/puzzles/paintingpuzzle.h"

#include "Engine/Win32/gameprocess.h"
#include "Engine/layermanager.h"
#include "Game/core/gamestate.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/puzzles/puzzleacts.h"

#include <tuple>

namespace {

constexpr float tiltRate = 3;              // of the angle left, a second
constexpr float tiltCreep = DegToRad(0.5f); // a second
constexpr float slideRate = 3;             // of the distance left, a second
constexpr float slideCreep = 16;           // pixels a second
constexpr float slideDelay = 0.3f;
constexpr float crossFadeSeconds = 0.2f;
constexpr float plateFadeSeconds = 0.2f;

constexpr std::int32_t moveAct = 0;
constexpr std::int32_t plateAct = 1;
constexpr const char16_t* movedEvent = u"CottagePaintingMoved";

} // namespace

void PaintingPuzzle::Create(UIPanel* panel, LayerManager* layerManager)
{
    IPuzzle::Create(panel, layerManager);
    SetWholeImage(background, FindTexture("puzzle.background"));
    background.SetBlend(0, opaqueBlend);

    const float centreX = static_cast<float>(GameProcess::GetScreenWidth()) / 2;
    for (auto [sprite, name, alpha, depth] : {std::tuple{&painting, "puzzle.painting0", 1.0f, 4.0f},
                                              std::tuple{&paintingMoved, "puzzle.painting1", 0.0f, 5.0f}}) {
        SetWholeImage(*sprite, FindTexture(name));
        sprite->SetAnchor(0.5f, 0);
        sprite->SetAlpha(0, alpha);
        sprite->SetPosition(centreX, 0, 0);
        sprite->SetDepth(depth);
        layers->Add(sprite);
    }
    plate.SetImageRect(FindTexture("puzzle.plates"), 25, 25, 80, 80);
    plate.SetAlpha(0, 1);
    plate.SetPosition(610, 504, 0);
    plate.SetDepth(2);
    layers->Add(&plate);

    paintingX = centreX;
    paintingY = startY;
    tilt = 0;
    stateTimer = 0;
    state = 0;
    busyState = idle;
    solvedByPlay = 0;
    LoadState(savedBlock);
    // The painting of an earlier visit starts at its raised place. The states still run from 0, so
    // it tilts again, but Slide then finds it at the end and finishes on its first call.
    if (IsActDone(*this, moveAct))
        paintingY = endY;
}

void PaintingPuzzle::Render()
{
    if (IsActive())
        background.Render();
}

void PaintingPuzzle::Stop()
{
    IPuzzle::Stop();
    stateTimer = 0;
    state = -1;
}

void PaintingPuzzle::Skip()
{
    if (state != 1)
        return;
    state = 2;
    stateTimer = 0;
}

void PaintingPuzzle::HandleInput()
{
    if (!PassesInputGuard())
        return;
    if (!mouse->GetButton(MouseDevice::buttonLeft))
        busyState = idle;
}

void PaintingPuzzle::Update(float seconds)
{
    if (!IsActive())
        return;
    IPuzzle::Update(seconds);
    stateTimer += seconds;

    const bool moved = IsActDone(*this, moveAct);
    if (state == 0 && stateTimer > 0 && moved) {
        state = 1;
        stateTimer = 0;
    }
    if (state == 1 && stateTimer > 0)
        Tilt(seconds);
    if (state == 3 && stateTimer > 0) {
        Slide(seconds);
        if (IsActDone(*this, plateAct)) {
            state = 5;
            stateTimer = 0;
        }
    }
    // The plate is gone after 0.2 seconds, well within the closing second, so the puzzle does not
    // end in the middle of the fade.
    if (state == 5 && stateTimer > closingSeconds) {
        state = 10;
        stateTimer = 0;
    }

    if (moved) {
        paintingMoved.SetAlpha(0, paintingMoved.GetAlpha(0) + seconds / crossFadeSeconds);
        // The first picture keeps its alpha until the second is opaque; fading both at once would
        // let the background show through.
        if (paintingMoved.GetAlpha(0) >= 1)
            painting.SetAlpha(0, 0);
    }
    for (Sprite* sprite : {&painting, &paintingMoved}) {
        sprite->SetPosition(paintingX, paintingY, sprite->z);
        sprite->SetRotation(tilt);
        sprite->Commit();
    }
    if (state >= 5)
        plate.SetAlpha(0, plate.GetAlpha(0) - seconds / plateFadeSeconds);
    plate.Commit();
    background.Commit();
}

void PaintingPuzzle::Tilt(float seconds)
{
    // Both terms are negative, so the angle falls from 0 to -2 degrees, at first by 2 * 3 + 0.5 =
    // 6.5 degrees a second. The constant creep makes it reach the end, which the proportional part
    // alone would only approach.
    tilt += seconds * ((endTilt - tilt) * tiltRate - tiltCreep);
    if (tilt > endTilt)
        return;
    tilt = endTilt;
    state = 3;
    // The negative timer holds the slide back for 0.3 seconds, as Update waits for it to pass 0;
    // the sound gets the same delay.
    stateTimer = -slideDelay;
    PlaySfx("sfx.slide", slideDelay);
}

void PaintingPuzzle::Slide(float seconds)
{
    paintingY += seconds * ((endY - paintingY) * slideRate - slideCreep);
    if (paintingY > endY)
        return;
    paintingY = endY;
    GameState& game = *GetGameState();
    const WideString event(movedEvent);
    // Slide is still called while the second interaction is awaited, and each call ends up here
    // again, so the event is set just when it is missing.
    if (!game.IsEventSet(event))
        game.SetEvent(event, true);
}
