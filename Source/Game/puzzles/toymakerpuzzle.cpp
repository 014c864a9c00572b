/*
 * Drives a row of turning blocks through waiting, playing, solved, closing and done, kept in state
 * and timed by stateTimer. Create lays out the camera, the sprites and the blocks; HandleInput
 * turns blocks on clicks, while Update compares every block's step with wantedSteps and moves the
 * state on. Skip and a solved row both lead to state 2, so the interaction is completed in one
 * place. Render draws the background and the blocks itself; key, plate and cover are handed to the
 * layer manager.
 */
#include "Game/puzzles/toymakerpuzzle.h"

#include "Engine/Win32/gameprocess.h"
#include "Engine/layermanager.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/cameraview.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/uipanel.h"
#include "Game/puzzles/puzzleacts.h"
#include "Game/puzzles/puzzlecursors.h"
#include "Game/puzzles/wantedcursor.h"
#include "Strevan/Common/mathutil.h"

namespace {

constexpr float focalLength = 2600;
constexpr float blockSize = 110;
constexpr float coverSeconds = 0.2f;
constexpr float coverWidth = 1024;
constexpr float coverHeight = 192;
constexpr float coverTexture = 256;
constexpr float hoverGuardSeconds = 0.2f;

} // namespace

ToyMakerPuzzle::ToyMakerPuzzle() = default;

ToyMakerPuzzle::~ToyMakerPuzzle() = default;

void ToyMakerPuzzle::Create(UIPanel* panel, LayerManager* layerManager)
{
    IPuzzle::Create(panel, layerManager);

    placement = {1093.6437f, 473.26468f, 392.82230f};
    angles = {-12, 25, 1};
    Matrix4 view;
    view.m41 = placement.x;
    view.m42 = placement.y;
    view.m43 = placement.z;
    view.RotateAboutX(DegToRad(angles.x));
    view.RotateAboutY(DegToRad(angles.y));
    view.RotateAboutZ(DegToRad(angles.z));
    camera.Reset(static_cast<float>(GameProcess::GetScreenWidth()), static_cast<float>(GameProcess::GetScreenHeight()),
                 focalLength);
    camera.view = view;

    SetWholeImage(background, FindTexture("puzzle.background"));
    background.SetBlend(0, opaqueBlend);
    background.SetPosition(0, 0, 10000);

    SetWholeImage(key, FindTexture("puzzle.key"));
    key.SetPosition(97, 181, 0);
    key.SetDepth(30);
    layers->Add(&key);
    SetWholeImage(plate, FindTexture("puzzle.plate"));
    plate.SetPosition(256, 143, 0);
    plate.SetDepth(20);
    layers->Add(&plate);
    SetWholeImage(cover, FindTexture("puzzle.cover"));
    cover.SetPosition(436, 274, 0);
    cover.SetDepth(plate.GetDepth() - 1);
    layers->Add(&cover);

    blocks.Clear();
    for (std::int32_t i = 0; i < blockCount; ++i) {
        ToyBlock& block = *blocks.Add();
        // Block i is centred 130 units after the one before, from -70 to 450; with an edge of 110
        // that leaves a gap of 20 between neighbours at rest.
        block.Setup({130.0f * static_cast<float>(i) - 70, -10, focalLength}, blockSize, i);
        block.camera = camera;
    }

    stateTimer = 0;
    state = 0;
    coverFraction = 0;
    hovered = -1;
    busyState = idle;
    solvedByPlay = false;
    // On a later entry the first interaction is already done, so the cover starts rolled away
    // instead of rolling again.
    if (IsActDone(*this, startAct))
        coverFraction = 1;
}

void ToyMakerPuzzle::Render()
{
    if (!IsActive())
        return;
    // The background has to be drawn first, outside the camera view, or it would cover the blocks.
    background.Render();
    BeginCameraView(camera, farPlane);
    for (std::int32_t i = 0; i < blocks.count; ++i)
        blocks[i].Render();
    EndCameraView();
}

void ToyMakerPuzzle::Stop()
{
    IPuzzle::Stop();
    stateTimer = 0;
    state = -1;
}

void ToyMakerPuzzle::Skip()
{
    // Only a game in play can be skipped, so a second call can't restart the closing.
    if (state != 1)
        return;
    state = 2;
    stateTimer = 0;
}

void ToyMakerPuzzle::HandleInput()
{
    const std::int32_t lastHovered = hovered;
    hovered = -1;
    if (!PassesInputGuard())
        return;
    const float x = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const float y = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
    std::int32_t wanted = mouse->cursorType;
    if (state == 1) {
        for (std::int32_t i = 0; i < blocks.count; ++i) {
            if (!blocks[i].HitTest(x, y))
                continue;
            if (i != lastHovered)
                PlaySfxOnce("sfx.rotate", 0.2f, hoverGuardSeconds);
            hovered = i;
            wanted = interactCursor;
            if (mouse->WasPressed(MouseDevice::buttonLeft)) {
                blocks[i].Rotate();
                PlaySfx("sfx.rotate", 0);
            }
        }
    }
    RequestWantedCursor(*mouse, wanted);
    if (!mouse->GetButton(MouseDevice::buttonLeft))
        busyState = idle;
}

void ToyMakerPuzzle::Update(float seconds)
{
    if (!IsActive())
        return;
    IPuzzle::Update(seconds);
    stateTimer += seconds;

    // The skip meter is shown once, since the state leaves 0 here.
    if (state == 0 && stateTimer > 0 && IsActDone(*this, startAct)) {
        stateTimer = 0;
        state = 1;
        owner->ShowSkipMeter(true);
    }
    if (state == 2) {
        state = 3;
        owner->ShowSkipMeter(false);
        CompleteInteraction(u"Puzzle");
        PlaySfx("sfx.open", 0);
    }
    // stateTimer was set to 0 on entering state 2 and not since, so the second of closing counts
    // from there.
    if (state == 3 && stateTimer > closingSeconds) {
        state = 10;
        stateTimer = 0;
    }

    // Starts true and is cleared by the first block off its wanted step. From step 0 the row needs
    // 3 + 1 + 0 + 1 + 2 = 7 turns.
    solvedByPlay = true;
    for (std::int32_t i = 0; i < blocks.count; ++i) {
        ToyBlock& block = blocks[i];
        // Each block has a camera of its own, so a change to the puzzle's camera reaches it only
        // through this copy.
        block.camera = camera;
        block.Update(seconds);
        solvedByPlay = solvedByPlay && block.step == wantedSteps[i];
    }
    if (state == 1 && solvedByPlay) {
        state = 2;
        stateTimer = 0;
    }

    background.Commit();
    plate.Commit();
    UpdateCover(seconds);
}

void ToyMakerPuzzle::UpdateCover(float seconds)
{
    // In state 0 the fraction keeps the value from Create; afterwards it reaches 1 within 0.2 s,
    // and the key fades in with it.
    if (state >= 1)
        coverFraction = Clamped01(coverFraction + seconds / coverSeconds);
    key.SetAlpha(0, coverFraction);
    key.Commit();
    cover.SetSourceRect(0, 0, coverWidth, coverHeight);
    cover.Commit();
    // The top edge sinks while the bottom edge stays and shows ever less of the picture. At a
    // fraction of 0.5 the top lies 96 lower and the bottom v is 0.5 * 192 / 256 = 0.375, so the
    // upper half of the picture fills the lower half of the box. The corners are changed after
    // Commit, as they start from the full rectangle set above.
    for (std::int32_t corner = 0; corner < 4; ++corner) {
        SpriteVertex vertex;
        cover.GetVertex(0, corner, &vertex);
        if (corner < 2)
            vertex.y += coverHeight * coverFraction;
        else
            vertex.v = (1 - coverFraction) * coverHeight / coverTexture;
        cover.SetVertex(0, corner, vertex);
    }
}
