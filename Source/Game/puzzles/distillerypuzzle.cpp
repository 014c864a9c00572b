/*
 * Runs a still whose dials add up to a reading that must match the solution. The state goes from
 * 0, waiting for the gauge, to 1, turning dials, 2, solved, 3, pouring until the ale is taken, 4,
 * fading the mug out, and 10, done. PressDial only changes a position; Update sums the dials
 * afterwards, tests the sum and eases the needle towards it. Skip and a restored solution enter at
 * state 2 and share the rest of the path.
 */
#include "Game/puzzles/distillerypuzzle.h"

#include "Engine/layermanager.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/uipanel.h"
#include "Game/puzzles/puzzleacts.h"
#include "Game/puzzles/puzzlecursors.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Resources/imageinfo.h"

#include <cmath>

namespace {

struct DialRow {
    std::int32_t values[DistilleryDial::positions];
    std::int32_t stripX;
    std::int32_t width;
    std::int32_t start;
};

// The start positions all select a 0, so a fresh puzzle reads 0; the largest sum is 107. Each
// stripX is the previous one plus the previous width (90 + 106 = 196) and serves both as the place
// in the sheet and as the offset on screen, so the dials stand edge to edge.
constexpr DialRow dialTable[DistilleryPuzzle::dialCount] = {
    {{21, 9, 0}, 0, 90, 2},    {{4, 0, 13}, 90, 106, 1}, {{23, 17, 0}, 196, 120, 2},
    {{0, 8, 30}, 316, 120, 0}, {{20, 11, 0}, 436, 76, 2},
};

constexpr std::int32_t gaugeAct = 0;
constexpr std::int32_t puzzleAct = 1;
constexpr std::int32_t aleAct = 2;
constexpr float needleEase = 5;
constexpr float needleLow = DegToRad(148);
constexpr float needleSolved = DegToRad(-32);

void PlaceImage(Sprite& sprite, const char* image, float x, float y, float depth)
{
    SetWholeImage(sprite, FindTexture(image));
    sprite.SetPosition(x, y, 0);
    sprite.SetDepth(depth);
}

} // namespace

void DistilleryPuzzle::Create(UIPanel* panel, LayerManager* layerManager)
{
    IPuzzle::Create(panel, layerManager);
    PlaceImage(background, "puzzle.background", 0, 0, 0);
    background.SetBlend(0, opaqueBlend);
    PlaceImage(gauge, "puzzle.gauge", 627, 21, 1);
    layers->Add(&gauge);
    PlaceImage(needle, "puzzle.needle", 715, 92, 1.5f);
    needle.SetAnchor(0.09375f, 0.5f);
    needle.SetAlpha(0, 0);
    layers->Add(&needle);
    PlaceImage(mug, "puzzle.mug", 427, 512, 1);
    layers->Add(&mug);
    PlaceImage(spout, "puzzle.spout", 609, 358, 2);
    layers->Add(&spout);

    pour.Stop();
    pour.SetDepth(0.5f);
    layers->Add(&pour);
    AddDials();

    state = 0;
    stateTimer = 0;
    busyState = idle;
    solvedByPlay = false;
    LoadState();
}

void DistilleryPuzzle::AddDials()
{
    dials.Clear();
    ITexture* strips = FindTexture("puzzle.dials");
    for (const DialRow& row : dialTable) {
        DistilleryDial& dial = *dials.Add();
        ImageInfo frames;
        frames.Set(strips, row.stripX, 0, row.width, static_cast<std::int32_t>(dialHeight), 3, 1, 3);
        dial.sprite.SetImageInfo(&frames);
        dial.position = row.start;
        dial.sprite.SetFrame(row.start);
        dial.sprite.SetPosition(dialsX + static_cast<float>(row.stripX), dialsY, 0);
        dial.sprite.SetAlpha(0, 1);
        dial.sprite.SetDepth(5);
        layers->Add(&dial.sprite);
    }
}

void DistilleryPuzzle::LoadState()
{
    IPuzzle::LoadState(savedBlock);
    // With the gauge already in place it shows at full alpha at once. That lasts because Update
    // moves state 0 to 1 before it calls UpdateGauge, which would set the alpha to 0 in state 0.
    if (IsActDone(*this, gaugeAct)) {
        gauge.SetAlpha(0, 1);
        needle.SetAlpha(0, 1);
    }
    // State 2 makes the next Update save and report the solution again, then carry on to the
    // pouring; solvedByPlay stays false.
    if (IsActDone(*this, puzzleAct)) {
        stateTimer = 0;
        state = 2;
        layers->Remove(&pour);
    }
}

void DistilleryPuzzle::Render()
{
    if (IsActive())
        background.Render();
}

void DistilleryPuzzle::Stop()
{
    IPuzzle::Stop();
    stateTimer = 0;
    state = -1;
}

void DistilleryPuzzle::Skip()
{
    if (state != 1)
        return;
    state = 2;
    stateTimer = 0;
}

std::int32_t DistilleryPuzzle::Reading() const
{
    std::int32_t sum = 0;
    for (std::int32_t i = 0; i < dials.count; ++i)
        sum += dialTable[i].values[dials[i].position];
    return sum;
}

// Sweeps from 148 degrees at reading 0 to -32 at the solution, and on to -148 at the highest
// reading. Cubing the share holds the needle back until the reading is close: at half the solution
// the cube is 0.125, so it has moved 22.5 of its 180 degrees and stands at 125.5.
float DistilleryPuzzle::NeedleTarget(std::int32_t reading)
{
    const auto r = static_cast<float>(reading);
    const float from = reading <= solution ? needleLow : -needleLow;
    const float share = reading <= solution ? r / solution : 1 - (r - solution) / (highest - solution);
    return from + (needleSolved - from) * share * share * share;
}

void DistilleryPuzzle::HandleInput()
{
    if (!PassesInputGuard())
        return;
    const auto x = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const auto y = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
    for (std::int32_t i = 0; i < dials.count; ++i) {
        if (dials[i].sprite.HitTest(x, y)) {
            mouse->SetCursor(interactCursor, 0);
            if (mouse->WasPressed(MouseDevice::buttonLeft))
                PressDial(dials[i]);
            break;
        }
    }
    if (mouse->GetButton(MouseDevice::buttonLeft) == 0)
        busyState = idle;
}

// Before the gauge is in place a press only shows a hint. Afterwards it steps the dial one way, 2
// wrapping to 0, and leaves the test for the solution to UpdateDials.
void DistilleryPuzzle::PressDial(DistilleryDial& dial)
{
    if (state == 0 && !helpText.IsActive()) {
        WideString hint;
        ExpandStringVar(u"Hint_AlePuzzle_NoGauge", hint);
        Vector3 corner;
        dial.sprite.GetPosition(&corner);
        const FRect box{corner.x, corner.y, static_cast<float>(dial.sprite.image.frameWidth),
                        static_cast<float>(dial.sprite.image.frameHeight)};
        helpText.Show(box, hint.data, 0);
        helpText.UpdateHover(static_cast<float>(mouse->GetAxis(MouseDevice::axisX)),
                             static_cast<float>(mouse->GetAxis(MouseDevice::axisY)));
    } else if (state == 1) {
        dial.position = (dial.position + 1) % DistilleryDial::positions;
        PlaySfx("sfx.knob", 0);
    }
}

void DistilleryPuzzle::Update(float seconds)
{
    if (!IsActive())
        return;
    IPuzzle::Update(seconds);
    stateTimer += seconds;

    if (state == 0 && stateTimer > 0 && IsActDone(*this, gaugeAct)) {
        stateTimer = 0;
        state = 1;
        owner->ShowSkipMeter(true);
    }
    if (state == 1 && stateTimer > 0)
        mug.SetAlpha(0, Clamped01(mug.GetAlpha(0) + seconds / fadeSeconds));
    // Runs once, as it ends in state 3. The state 3 block below can follow in the same Update, so
    // the pouring need not wait for another.
    if (state == 2) {
        savedBlock[1] = 1;
        SaveState(savedBlock);
        CompleteInteraction(u"Puzzle");
        owner->ShowSkipMeter(false);
        state = 3;
    }
    if (state == 3 && stateTimer > 0) {
        if (!pour.IsActive()) {
            pour.Start();
            PlaySfx("sfx.pour", 0);
        }
        if (IsActDone(*this, aleAct)) {
            state = 4;
            stateTimer = 0;
        }
    }
    if (state == 4 && stateTimer > 0) {
        pour.Stop();
        mug.SetAlpha(0, Clamped01(mug.GetAlpha(0) - seconds / fadeSeconds));
        if (stateTimer > closingSeconds) {
            state = 10;
            stateTimer = 0;
        }
    }

    UpdateDials();
    pour.Update(seconds);
    background.Commit();
    mug.Commit();
    spout.Commit();
    UpdateGauge(seconds);
}

void DistilleryPuzzle::UpdateDials()
{
    for (std::int32_t i = 0; i < dials.count; ++i) {
        dials[i].sprite.SetFrame(dials[i].position);
        dials[i].sprite.Commit();
    }
    // No confirming press is needed: the first matching sum wins, even if the player meant to turn
    // the dial further. State 2 is then handled by the next Update.
    if (state == 1 && Reading() == solution) {
        solvedByPlay = true;
        stateTimer = 0;
        state = 2;
    }
}

void DistilleryPuzzle::UpdateGauge(float seconds)
{
    gauge.SetAlpha(0, state >= 1 ? Clamped01(gauge.GetAlpha(0) + seconds / fadeSeconds) : 0.0f);
    gauge.Commit();
    const float target = NeedleTarget(Reading());
    float rotation = needle.rotation;
    // Closes part of the gap on each update, a tenth of it for a step of 0.02 s, so the needle
    // slows as it nears the target.
    rotation += (target - rotation) * needleEase * seconds;
    needle.SetRotation(rotation);
    needle.SetAlpha(0, gauge.GetAlpha(0));
    needle.Commit();
}
