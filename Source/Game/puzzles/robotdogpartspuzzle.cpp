/*
 * Turns pointer input into dragging and steps a state number from created to done, the parts
 * following with states of their own. Create must run first: it fills the pool in index order, so
 * a part's index is also its table row, its texture number and, while held, the value of
 * busyState. HandleInput picks, moves and drops; Update advances the puzzle, then each part, and
 * counts the settled ones. Skip, a full count and a restored solved act all lead to state 2 and
 * from there share one completion path.
 */
#include "Game/puzzles/robotdogpartspuzzle.h"

#include "Engine/layermanager.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/uipanel.h"
#include "Game/puzzles/puzzleacts.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Resources/maskresource.h"
#include "Strevan/Resources/resourceloader.h"

#include <cmath>
#include <cstdio>

namespace {

struct DogPartRow {
    float startX, startY;
    float targetX, targetY;
    float fixedX, fixedY;
    float fixedDepth;
};

// Rows are in part order, each read as start, target, assembled position and depth: part 0 starts
// at (221, 200), belongs at (493, 264) and has its fixed picture at (493, 271), depth 2. MayLock
// and placedPart name parts by these indexes, so reordering the rows breaks them.
constexpr DogPartRow partPlaces[RobotDogPartsPuzzle::partCount] = {
    {221, 200, 493, 264, 493, 271, 2}, {333, 299, 468, 476, 478, 477, 8}, {960, 363, 601, 451, 644, 468, 2},
    {218, 325, 540, 416, 464, 449, 2}, {500, 292, 522, 401, 485, 282, 3}, {869, 88, 757, 304, 757, 376, 4},
    {339, 85, 411, 181, 415, 197, 5},  {318, 508, 411, 248, 413, 254, 6}, {661, 99, 565, 422, 628, 423, 7},
    {863, 507, 504, 393, 504, 394, 7},
};

constexpr std::int32_t placedPart = 4;
constexpr std::int32_t flashBlend = additiveBlend;
constexpr std::uint32_t flashColour = 0xFFFFE199;
constexpr std::uint32_t handColour = 0xFF8BFBFF;
constexpr std::uint32_t pulseColour = 0xFFFF0000;
constexpr float looseDepth = 20; // minus the part's index
constexpr float flashDecay = 0.8f;
constexpr float heldGlow = 0.15f;
constexpr float pickupGuard = 0.2f;
constexpr std::int32_t wakeAct = 1;

void SetPicture(Sprite& sprite, const char* format, std::int32_t i)
{
    char name[32];
    std::snprintf(name, sizeof name, format, i);
    SetWholeImage(sprite, FindTexture(name));
}

} // namespace

void RobotDogPartsPuzzle::Create(UIPanel* panel, LayerManager* layerManager)
{
    IPuzzle::Create(panel, layerManager);
    SetWholeImage(background, FindTexture("puzzle.background"));
    background.SetBlend(0, opaqueBlend);

    parts.Clear();
    for (std::int32_t i = 0; i < partCount; ++i)
        AddPart(i);

    stateTimer = 0;
    state = 0;
    clock = 0;
    hoveredPart = -1;
    dragTime = 0;
    busyState = idle;
    solvedByPlay = false;

    LoadState(savedBlock);
    // A puzzle already solved starts at state 2 with its parts swapped to their fixed pictures, so
    // the next Update goes straight to the completion step.
    if (IsActDone(*this, solvedAct)) {
        stateTimer = 0;
        solvedByPlay = true;
        state = 2;
        for (std::int32_t i = 0; i < parts.count; ++i) {
            parts[i].state = RobotDogPartsPuzzleItem::fixed;
            parts[i].ShowFixed();
        }
    }
}

void RobotDogPartsPuzzle::AddPart(std::int32_t i)
{
    const DogPartRow& row = partPlaces[i];
    RobotDogPartsPuzzleItem& part = *parts.Add();
    part.timer = 0;
    part.position = {row.startX, row.startY};
    part.target = {row.targetX, row.targetY};
    part.state = i == placedPart ? RobotDogPartsPuzzleItem::fixed : RobotDogPartsPuzzleItem::appearing;

    SetPicture(part.looseSprite, "puzzle.part%d", i);
    part.looseSprite.SetBlend(1, additiveTinted);
    part.looseSprite.SetAlpha(0, 1);
    part.looseSprite.SetScale(1, 1);
    layers->Add(&part.looseSprite);

    SetPicture(part.fixedSprite, "puzzle.fixed%d", i);
    part.fixedSprite.SetBlend(1, flashBlend);
    part.fixedSprite.SetColor(flashColour);
    part.fixedSprite.SetAlpha(0, 0);
    part.fixedSprite.SetScale(1, 1);
    part.fixedSprite.SetPosition(row.fixedX, row.fixedY, 0);
    part.fixedSprite.SetDepth(row.fixedDepth);
    layers->Add(&part.fixedSprite);

    char maskName[32];
    std::snprintf(maskName, sizeof maskName, "puzzle.mask.part%d", i);
    part.mask = dynamic_cast<MaskResource*>(ResourceLoader::Instance()->Find(maskName));
    if (!part.mask)
        DebugPrint("RobotDogPartsPuzzle > no mask \"%s\"; that part cannot be picked\n", maskName);
}

void RobotDogPartsPuzzle::Render()
{
    if (IsActive())
        background.Render();
}

void RobotDogPartsPuzzle::Stop()
{
    IPuzzle::Stop();
    stateTimer = 0;
    state = -1;
}

void RobotDogPartsPuzzle::Skip()
{
    if (state != 1)
        return;
    state = 2;
    stateTimer = 0;
}

void RobotDogPartsPuzzle::HandleInput()
{
    const std::int32_t lastHovered = hoveredPart;
    hoveredPart = -1;
    // hoveredPart is cleared before this return, so blocked input leaves no part lit as hovered.
    if (!PassesInputGuard())
        return;

    const auto x = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const auto y = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
    const std::int32_t wantedCursor = mouse->RequestedCursor();

    if (state == 1 && HeldPart() < 0)
        PickPart(x, y, lastHovered);

    if (hoveredPart >= 0 || HeldPart() >= 0)
        mouse->SetCursor(partCursor, 0);
    else if (wantedCursor != 0)
        mouse->SetCursor(wantedCursor, 0);
    else
        mouse->ClearUnsetCursor();

    // The release is tested before the move, so a dropped part stays where the last call put it. A
    // short click leaves the part following the pointer until a later release: let go after 0.1 s
    // it is carried on, after 0.3 s it is dropped.
    if (mouse->WasReleased(MouseDevice::buttonLeft) && dragTime > clickSeconds && HeldPart() >= 0)
        DropPart();

    if (const std::int32_t held = HeldPart(); held >= 0)
        parts[held].position = Vector2{x + grabOffset.x, y + grabOffset.y};
}

void RobotDogPartsPuzzle::PickPart(float x, float y, std::int32_t lastHovered)
{
    // The first hit wins. UpdatePart gives lower indexes larger depths, so the two orders have to
    // be changed together.
    for (std::int32_t i = 0; i < parts.count; ++i) {
        RobotDogPartsPuzzleItem& part = parts[i];
        if (part.state != RobotDogPartsPuzzleItem::loose || !part.HitTest(x, y))
            continue;
        hoveredPart = i;
        if (i != lastHovered)
            PlaySfxOnce("sfx.pickup", pickupVolume, pickupGuard);
        if (mouse->WasPressed(MouseDevice::buttonLeft)) {
            busyState = i;
            dragTime = 0;
            // The offset keeps the part's corner from jumping to the pointer: grabbed at (230,
            // 210) with the part at (221, 200), it is (-9, -10).
            grabOffset = Vector2{part.position.x - x, part.position.y - y};
            PlaySfx("sfx.pickup", 0);
        }
        return;
    }
}

// Asked only at the drop; a refused part stays loose where it was let go and can be tried again.
bool RobotDogPartsPuzzle::MayLock(std::int32_t i) const
{
    if (i == 1)
        return parts[9].state >= RobotDogPartsPuzzleItem::fixed;
    if (i == 6 || i == 7)
        return parts[0].state >= RobotDogPartsPuzzleItem::fixed;
    return true;
}

void RobotDogPartsPuzzle::DropPart()
{
    const std::int32_t i = HeldPart();
    RobotDogPartsPuzzleItem& part = parts[i];
    // Part 0 dropped at (523, 304) is 30 and 40 off its target, 50 in all, and locks; at exactly
    // 64 it would not. The position is not snapped, since the loose picture fades out where it
    // lies while the fixed one appears at its own place.
    const float distance = std::hypot(part.position.x - part.target.x, part.position.y - part.target.y);
    if (MayLock(i) && distance < lockDistance) {
        part.state = RobotDogPartsPuzzleItem::fixed;
        part.timer = 0;
        PlaySfx("sfx.lock", 0);
    }
    busyState = idle;
}

void RobotDogPartsPuzzle::Update(float seconds)
{
    IPuzzle::Update(seconds);
    if (!IsActive())
        return;
    clock += seconds;
    stateTimer += seconds;
    dragTime += seconds;

    if (state == 0 && stateTimer > 0) {
        state = 1;
        stateTimer = 0;
        owner->ShowSkipMeter(true);
        // Part 4 still shows its loose picture from AddPart; swapping it here keeps it from
        // cross-fading out of its start position.
        for (std::int32_t i = 0; i < parts.count; ++i)
            if (parts[i].state == RobotDogPartsPuzzleItem::fixed)
                parts[i].ShowFixed();
    }
    // Moving on to 3 at once makes the completion and its sounds run a single time for each entry
    // into state 2.
    if (state == 2) {
        state = 3;
        owner->ShowSkipMeter(false);
        CompleteInteraction(u"Puzzle");
        PlaySfx("sfx.activate", 0);
        PlaySfx("sfx.tinbotbark", barkDelay);
    }
    if (state == 3 && stateTimer > 0 && IsActDone(*this, wakeAct)) {
        state = 4;
        stateTimer = 0;
    }
    if (state == 4 && stateTimer > closingSeconds) {
        state = 10;
        stateTimer = 0;
    }

    std::int32_t settled = 0;
    for (std::int32_t i = 0; i < parts.count; ++i)
        settled += UpdatePart(i, seconds) ? 1 : 0;
    if (state == 1 && settled == partCount) {
        state = 2;
        stateTimer = 0;
        solvedByPlay = true;
    }
    background.Commit();
}

bool RobotDogPartsPuzzle::UpdatePart(std::int32_t i, float seconds)
{
    RobotDogPartsPuzzleItem& part = parts[i];
    Sprite& loose = part.looseSprite;
    Sprite& fixed = part.fixedSprite;
    part.timer += seconds;
    // After a skip the parts not yet in place are fixed here, with the timer restarted so that
    // they flash and cross-fade like dropped ones.
    if (state == 3 && part.state < RobotDogPartsPuzzleItem::fixed) {
        part.state = RobotDogPartsPuzzleItem::fixed;
        part.timer = 0;
    } else if (state == 4 && part.state == RobotDogPartsPuzzleItem::fixed) {
        part.state = RobotDogPartsPuzzleItem::fadingOut;
        part.timer = 0;
    }

    bool settled = false;
    if (part.state == RobotDogPartsPuzzleItem::appearing && part.timer > 0) {
        const float alpha = loose.GetAlpha(0) + seconds / fadeSeconds;
        loose.SetAlpha(0, alpha);
        if (alpha >= 1) {
            part.state = RobotDogPartsPuzzleItem::loose;
            part.timer = 0;
        }
    } else if (part.state == RobotDogPartsPuzzleItem::fixed && part.timer > 0) {
        // The two alphas add up to 1: a 0.05 s step moves 0.25 from the loose picture to the fixed
        // one.
        loose.SetAlpha(0, Clamped01(loose.GetAlpha(0) - seconds / fadeSeconds));
        fixed.SetAlpha(0, 1 - loose.GetAlpha(0));
        if (part.timer < flashSeconds) {
            fixed.SetAlpha(1, 1);
        } else {
            const float flash = fixed.GetAlpha(1);
            // The glow loses a share of what is left, so it fades ever more slowly: from 1, a 0.1
            // s step gives 0.92. The part counts as settled from here on, without waiting for the
            // glow to die.
            fixed.SetAlpha(1, Clamped01(flash - flashDecay * flash * seconds));
            settled = true;
        }
    } else if (part.state == RobotDogPartsPuzzleItem::fadingOut && part.timer > 0) {
        fixed.SetAlpha(0, Clamped01(fixed.GetAlpha(0) - seconds / fadeSeconds));
    }

    const bool held = i == HeldPart();
    float glow = 0;
    if (held || i == hoveredPart) {
        loose.SetColor(handColour);
        glow = held ? heldGlow : hoveredGlow;
    } else if (part.state == RobotDogPartsPuzzleItem::loose) {
        loose.SetColor(pulseColour);
        // The pulse swings between 0.05 and 0.35 once every two seconds: clock 0.5 gives 0.35,
        // clock 1.5 gives 0.05.
        glow = 0.2f + 0.15f * std::sin(pi * clock);
    }
    loose.SetDepth(held ? heldDepth : looseDepth - static_cast<float>(i));
    loose.SetAlpha(1, glow);
    loose.SetPosition(part.position.x, part.position.y, 0);
    loose.Commit();
    fixed.Commit();
    return settled;
}
