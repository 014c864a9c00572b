/*
 * Takes the cauldron from its first colours to the taken runes. Update drives the states: in 0 it
 * starts each group whose act is done, in 1 the player herds the drops, in 2 and 3 the puzzle
 * completes and boils, and from 4 on it waits for the runes to be taken and then closes. Physics
 * runs in fixed steps out of banked frame time, and its clump counts decide in the same update
 * whether all colours are gathered. Create goes straight to state 4 when the puzzle was solved
 * before.
 */
#include "Game/puzzles/cauldronpuzzle.h"

#include "Engine/layermanager.h"
#include "Game/core/gamestate.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/uipanel.h"
#include "Game/puzzles/puzzleacts.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rect.h"

namespace {

struct ElementRow {
    float runeX, runeY; // top left
    std::uint32_t colour;
};

// The row index is shared: it is the act that brings the colour in, the place in groups and runes,
// and the rune's picture frame.
constexpr ElementRow elementTable[CauldronPuzzle::elementCount] = {
    {585, 297, 0xFFBB3EE4}, {650, 333, 0xFFFF3E2A}, {500, 310, 0xFF22A087},
    {562, 225, 0xFF2A7FFF}, {560, 377, 0xFFB6DED8},
};

constexpr float centreX = Blob::centreX;
constexpr float centreY = Blob::centreY;
constexpr FRect waterSquare{400, 100, 480, 480};
constexpr std::int32_t runeSize = 128;
constexpr float firstRuneDepth = 25;
constexpr float hooksDepth = 15;
constexpr float waterDepth = 1;
constexpr float emitterDepth = 30;
constexpr std::int32_t bubbleGroup = 0;
constexpr std::int32_t steamGroup = 1;
// These times count from the start of state 3: bubbles rise until 4 seconds, steam from 0.6 to 5,
// and the runes appear between 4 and 5.
constexpr float bubblesEnd = 4;
constexpr float steamStart = 0.6f;
constexpr float steamEnd = 5;
constexpr float runesAppear = 4; // and take a second
constexpr float runesWait = 2;
constexpr float runeFadeSeconds = 0.2f;

} // namespace

void CauldronPuzzle::Create(UIPanel* panel, LayerManager* layerManager)
{
    IPuzzle::Create(panel, layerManager);
    SetWholeImage(background, FindTexture("puzzle.background"));
    background.SetBlend(0, opaqueBlend);
    SetWholeImage(hooks, FindTexture("puzzle.hooks"));
    hooks.SetPosition(232, 0, 0);
    hooks.SetDepth(hooksDepth);
    layers->Add(&hooks);
    SetWholeImage(empty, FindTexture("puzzle.empty"));
    empty.SetPosition(0, 0, 0);
    empty.SetDepth(emptyDepth);
    empty.SetAlpha(0, 0);
    layers->Add(&empty);

    water.Setup(FindTexture("puzzle.water"), FRect{0, 0, 512, 512}, Distortion::typeWater, 16, 16);
    water.SetTargetSize(568, 568);
    water.SetPosition(357, 59, 0);
    water.SetSpeed(0.5f);
    water.SetSpeedFactor(6);
    water.SetDepth(waterDepth);
    layers->Add(&water);

    SetupBoiling();

    ITexture* elements = FindTexture("puzzle.elements");
    runes.Clear();
    groups.Clear();
    for (std::int32_t i = 0; i < elementCount; ++i) {
        const ElementRow& row = elementTable[i];
        groups.Add()->Setup(row.colour, layers);
        Sprite& rune = *runes.Add();
        SetGridImage(rune, elements, runeSize, runeSize, elementCount, 4, 2);
        rune.SetAnchor(0.5f, 0.5f);
        rune.SetPosition(row.runeX + runeSize / 2.0f, row.runeY + runeSize / 2.0f, 0);
        rune.SetFrame(i);
        rune.SetAlpha(0, 0);
        rune.SetDepth(firstRuneDepth - static_cast<float>(i));
        layers->Add(&rune);
    }

    stateTimer = physicsBank = 0;
    state = 0;
    busyState = idle;
    solvedByPlay = false;

    // On a return after the solution the final picture is shown at once and no group is begun.
    // stateTimer is 0 here, so the runes are ready with the first update that adds time.
    if (IsActDone(*this, solvedAct)) {
        for (std::int32_t i = 0; i < runes.count; ++i)
            runes[i].SetAlpha(0, 1);
        empty.SetAlpha(0, 1);
        stateTimer = 0;
        state = 4;
    } else {
        BeginDroppedGroups();
    }
}

void CauldronPuzzle::SetupBoiling()
{
    StartPictureShader(bubbleShader, "puzzle.bubble", alphaBlend, 1.3f, 1.8f);
    bubbleShader.SetEllipse(441.6f, 441.6f, true);
    bubbleShader.SetCenter(centreX - 220.8f, centreY - 220.8f, 0);
    bubbleShader.SetSize(0.5f, 1);
    AddKeys(bubbleShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.2f, 0.7f}, {0.9f, 0.5f}, {1, 0}});
    AddKeys(bubbleShader, &ParticleShader0::AddSizeKey, {{0, 0.1f}, {1, 0.7f}});

    StartPictureShader(steamShader, "cloud7", tintedBlend, 3, 4);
    steamShader.SetEllipse(624, 624, true);
    steamShader.SetCenter(centreX - 312, centreY - 312, 0);
    steamShader.SetDirectionFromPoint(centreX, centreY, 0, true);
    steamShader.SetSpeed(0, 30);
    steamShader.SetSize(0.7f, 1);
    SetScreenSpin(steamShader, 0, twoPi, -0.2f * pi, 0.2f * pi);
    steamShader.SetColors(0xFF525F32, 0xFF353B29);
    AddKeys(steamShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.4f, 0.5f}, {0.7f, 0.5f}, {1, 0}});
    AddKeys(steamShader, &ParticleShader0::AddSizeKey, {{0, 0.7f}, {1, 2}});

    // No source is added yet; Boil does that, so nothing rises before state 3.
    emitter.Reset();
    emitter.SetShader(bubbleGroup, &bubbleShader);
    emitter.SetShader(steamGroup, &steamShader);
    emitter.SetDepth(emitterDepth);
    layers->Add(&emitter);
}

// Counts each group whose act is done but begins only those still waiting. Begin resets
// appearance, so beginning a running group again on each update would keep its drops unseen.
std::int32_t CauldronPuzzle::BeginDroppedGroups()
{
    std::int32_t dropped = 0;
    for (std::int32_t i = 0; i < groups.count; ++i) {
        if (!IsActDone(*this, i))
            continue;
        ++dropped;
        if (groups[i].state == 0)
            groups[i].Begin();
    }
    return dropped;
}

void CauldronPuzzle::Render()
{
    if (IsActive())
        background.Render();
}

void CauldronPuzzle::Stop()
{
    IPuzzle::Stop();
    stateTimer = 0;
    state = -1;
}

void CauldronPuzzle::Skip()
{
    // Possible only once all colours are in. The solution then runs its usual course, but
    // solvedByPlay stays false.
    if (state != 1)
        return;
    state = 2;
    stateTimer = 0;
}

void CauldronPuzzle::HandleInput()
{
    if (!PassesInputGuard())
        return;
    const auto px = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const auto py = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
    const bool down = mouse->GetButton(MouseDevice::buttonLeft) != 0;
    // While colours are still awaited, a press on the water marks the puzzle busy until the button
    // is up.
    if (state == 0 && down && waterSquare.Contains(px, py))
        busyState = 0;
    mouse->ClearUnsetCursor();
    if (!down)
        busyState = idle;
}

void CauldronPuzzle::Update(float seconds)
{
    IPuzzle::Update(seconds);
    if (!IsActive())
        return;
    stateTimer += seconds;

    if (state == 0 && stateTimer > 0 && BeginDroppedGroups() == elementCount) {
        state = 1;
        stateTimer = 0;
        owner->ShowSkipMeter(true);
    }
    if (state == 2) {
        state = 3;
        stateTimer = 0;
        owner->ShowSkipMeter(false);
        CompleteInteraction(u"Puzzle");
        PlaySfx("sfx.boil", 0);
    }
    if (state == 3 && stateTimer > 0)
        Boil();
    // Boil leaves stateTimer at -2, so the runes stand in view for two seconds before the event is
    // set.
    if (state == 4 && stateTimer > 0) {
        GameState& game = *GetGameState();
        const WideString ready(u"CauldronRunesReady");
        if (!game.IsEventSet(ready))
            game.SetEvent(ready, true);
        if (IsActDone(*this, takeRunesAct)) {
            state = 6;
            stateTimer = 0;
        }
    }
    if (state == 6 && stateTimer > closingSeconds) {
        state = 10;
        stateTimer = 0;
    }

    // Runs before the groups' Update, which shows its result, and before CountGathered, which
    // reads the clump counts it makes.
    RunPhysics(seconds);
    for (std::int32_t i = 0; i < groups.count; ++i)
        groups[i].Update(seconds);
    const std::int32_t gathered = CountGathered();
    const bool taken = IsActDone(*this, takeRunesAct);
    for (std::int32_t i = 0; i < runes.count; ++i) {
        Sprite& rune = runes[i];
        if (taken)
            rune.SetAlpha(0, Clamped01(rune.GetAlpha(0) - seconds / runeFadeSeconds));
        rune.Commit();
    }
    if (state == 1 && gathered == elementCount) {
        state = 2;
        stateTimer = 0;
        solvedByPlay = true;
    }

    water.Update(seconds);
    emitter.Update(seconds);
    background.Commit();
    hooks.Commit();
    empty.Commit();
}

// Runs on each update of state 3, so a source is added only while its group has none; otherwise
// the sources would pile up. A call past 5 seconds removes the steam before the last block leaves
// the state, since Boil is not called after that.
void CauldronPuzzle::Boil()
{
    if (stateTimer > bubblesEnd) {
        emitter.RemoveSources(bubbleGroup);
    } else if (emitter.CountSources(bubbleGroup) == 0) {
        const Vector2 rate{30, 50};
        const Vector2 delay{0, 0.2f};
        emitter.AddSource(bubbleGroup, &rate, &delay);
    }
    if (stateTimer > steamEnd) {
        emitter.RemoveSources(steamGroup);
    } else if (stateTimer > steamStart && emitter.CountSources(steamGroup) == 0) {
        const Vector2 rate{20, 30};
        const Vector2 delay{0, 0.2f};
        emitter.AddSource(steamGroup, &rate, &delay);
    }
    const float shown = Clamped01(stateTimer - runesAppear);
    empty.SetAlpha(0, shown);
    for (std::int32_t i = 0; i < runes.count; ++i)
        runes[i].SetAlpha(0, shown);
    if (stateTimer - runesAppear >= 1) {
        stateTimer = -runesWait;
        state = 4;
        water.Stop();
        for (std::int32_t i = 0; i < groups.count; ++i)
            groups[i].Stop();
    }
}

// Runs as many whole steps as the banked time holds and keeps the rest: time for 2.5 steps runs
// two and leaves half a step for the next update. The pointer is read once for all of them.
void CauldronPuzzle::RunPhysics(float seconds)
{
    const Vector3 pointer{static_cast<float>(mouse->GetAxis(MouseDevice::axisX)),
                          static_cast<float>(mouse->GetAxis(MouseDevice::axisY)), 0};
    physicsBank += seconds;
    while (physicsBank >= physicsStep) {
        physicsBank -= physicsStep;
        // The pointer has no effect until all colours are in.
        if (state > 0)
            for (std::int32_t i = 0; i < groups.count; ++i)
                groups[i].PushFrom(pointer, pushStrength, pushRange);
        // Interact has to come before Step, which integrates the forces. The inner loop includes
        // the group itself, and that call is what makes a colour cling. Groups step in turn, so
        // later ones react to drops of earlier ones that have already moved.
        for (std::int32_t i = 0; i < groups.count; ++i) {
            for (std::int32_t j = 0; j < groups.count; ++j)
                groups[i].Interact(groups[j], physicsStep);
            groups[i].Step(physicsStep);
        }
    }
}

std::int32_t CauldronPuzzle::CountGathered() const
{
    std::int32_t gathered = 0;
    for (std::int32_t i = 0; i < groups.count; ++i) {
        const Blobs& group = groups[i];
        // LabelClumps starts its first walk at drop 0, so that drop holds the full size of its
        // clump, while others may hold only part of it. A count of 8 out of 8 means gathered. An
        // empty group is ruled out first, as it has no drop 0.
        if (group.blobs.count > 0 && group.blobs[0].clumpCount == group.blobs.count)
            ++gathered;
    }
    return gathered;
}
