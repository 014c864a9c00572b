/*
 * Lets the player drag bones inside a rectangle and checks by mask, on every active Update,
 * whether they still overlap. Create builds the sprites, looks up both masks and drops the bones
 * in a heap. HandleInput writes a bone's centre; Update then tests the overlaps, may declare the
 * puzzle solved and passes the results to the sprites. busyState holds the dragged bone's index,
 * which picking, drawing and the solved test share. Skip and a fit both set state 2, and Update
 * alone carries it on through waking and closing to state 10.
 */
#include "Game/puzzles/robotdogpuzzle.h"

#include "Engine/layermanager.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/uipanel.h"
#include "Game/puzzles/puzzleacts.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Resources/maskresource.h"
#include "Strevan/Resources/resourceloader.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t red = 0xffff0000;
constexpr std::uint32_t heldGreen = 0xff00ff90;
constexpr std::uint32_t awakeCyan = 0xff06d3d4;

constexpr float startAngles[RobotDogPuzzle::boneCount] = {-82, -70, 123, 0, 64, -126, 8, 90}; // degrees
constexpr bool mirroredBones[RobotDogPuzzle::boneCount] = {false, false, true, false, false, true, false, true};
constexpr float heapStart = 0.4f; // the heap: the middle fifth of the compartment
constexpr float heapSpread = 0.2f;

constexpr float boneDepth = 5;
constexpr float draggedDepth = 15;
constexpr float topBoneDepth = 14; // less the bone's index
constexpr float overlapTint = 0.3f;
constexpr float heldTint = 0.15f;

constexpr float borderFadeOutSeconds = 0.4f;
constexpr float eyeFadeSeconds = 1.5f;
constexpr float wakeSeconds = 2;
constexpr float lidSeconds = 0.2f;
constexpr float tailTurnLimit = DegToRad(20);
constexpr float tailSwing = DegToRad(30);
constexpr float tailRate = 6;
constexpr float pickupRepeat = 0.2f;

constexpr std::int32_t pickupCursor = 6;
constexpr std::int32_t tileAct = 0;
constexpr std::int32_t bonesAct = 1;

MaskResource* FindMask(const char* name)
{
    auto* mask = dynamic_cast<MaskResource*>(ResourceLoader::Instance()->Find(name));
    if (!mask)
        DebugPrint("RobotDogPuzzle > no mask \"%s\"; no bone is hit and they never fit\n", name);
    return mask;
}

// Callers pass seconds over the fade's length, negative to fade out: 0.05 s of a 0.2 s fade
// changes alpha by 0.25.
void FadeAlpha(Sprite& sprite, float delta) { sprite.SetAlpha(0, sprite.GetAlpha(0) + delta); }

} // namespace

void RobotDogPuzzle::Create(UIPanel* panel, LayerManager* layerManager)
{
    IPuzzle::Create(panel, layerManager);
    SetWholeImage(background, FindTexture("puzzle.background"));
    background.SetBlend(0, opaqueBlend);
    SetUpSprites();
    boneMask = FindMask("puzzle.mask.bone");
    frameMask = FindMask("puzzle.mask.robot");
    bones.Clear();
    for (std::int32_t i = 0; i < boneCount; ++i)
        AddBone(i);

    state = 0;
    stateTimer = 0;
    dragClock = 0;
    hovered = -1;
    busyState = idle;
    tailDirection = 1;
    solvedByPlay = 0;
    bonesAlpha = 0;
    LoadState(savedBlock);
    // Acts done before the puzzle was opened take effect at once, so the tile and the bones do not
    // fade again.
    if (IsActDone(*this, tileAct))
        tile.SetAlpha(0, 0);
    if (IsActDone(*this, bonesAct))
        bonesAlpha = 1;
}

void RobotDogPuzzle::SetUpSprites()
{
    struct Layout {
        Sprite* sprite;
        const char* name;
        FRect source; // empty: the whole image
        Vector2 at;
        float depth;
    };
    // Both lid pictures are cut from one texture, the open one from its top 212 rows and the
    // closed one from the 300 below, and Update cross-fades them.
    const Layout layout[] = {
        {&robotOverlay, "puzzle.robotmask", {}, {470, 82}, 18},
        {&openLid, "puzzle.lid", {0, 0, 512, 212}, {471, 39}, 20},
        {&closedLid, "puzzle.lid", {0, 212, 512, 300}, {471, 187}, 20},
        {&tail, "puzzle.tail", {}, {1074, 336}, 2},
        {&tailOverlay, "puzzle.tailmask", {}, {1022, 275}, 3},
        {&tile, "puzzle.tile", {0, 0, 165, 155}, {670, 263}, 19},
        {&eyeGlow, "puzzle.eyeglow", {}, {96, 96}, 2},
        {&borderGlow, "puzzle.borderglow", {}, {470, 210}, 10},
    };
    for (const Layout& item : layout) {
        if (item.source.width > 0)
            item.sprite->SetImageRectF(FindTexture(item.name), &item.source);
        else
            SetWholeImage(*item.sprite, FindTexture(item.name));
        item.sprite->SetPosition(item.at.x, item.at.y, 0);
        item.sprite->SetDepth(item.depth);
        layers->Add(item.sprite);
    }
    openLid.SetAlpha(0, 1);
    closedLid.SetAlpha(0, 0);
    tail.SetAnchor(0.1328125f, 0.5f);
    tail.SetRotation(0);
    tile.SetAlpha(0, 1);
    eyeGlow.SetBlend(0, additiveBlend);
    eyeGlow.SetAlpha(0, 0);
    borderGlow.SetBlend(0, additiveTinted);
    borderGlow.SetColor(red);
    borderGlow.SetAlpha(0, 0);
}

void RobotDogPuzzle::AddBone(std::int32_t i)
{
    RobotDogBone& bone = *bones.Add();
    const float r1 = globalRng.NextFloat();
    const float r2 = globalRng.NextFloat();
    // A draw of 0.5 gives y = 254 + 67.2 + 16.8 = 338 and x = 594 + 115.2 + 28.8 = 738, the middle
    // of the compartment.
    bone.y = compartment.y + heapStart * compartment.height + r1 * heapSpread * compartment.height;
    bone.x = compartment.x + heapStart * compartment.width + r2 * heapSpread * compartment.width;
    bone.angle = DegToRad(startAngles[i]);
    bone.mirrored = mirroredBones[i] ? 1 : 0;
    bone.overlapping = 0;
    SetWholeImage(bone.sprite, FindTexture("puzzle.bone"));
    bone.sprite.SetBlend(1, tintedBlend);
    bone.sprite.SetColor(red);
    bone.sprite.SetAnchor(0.5f, 0.5f);
    bone.sprite.SetAlpha(0, 1);
    bone.sprite.SetScale(1, 1);
    bone.sprite.SetDepth(boneDepth);
    layers->Add(&bone.sprite);
}

void RobotDogPuzzle::Render()
{
    if (IsActive())
        background.Render();
}

void RobotDogPuzzle::Stop()
{
    IPuzzle::Stop();
    stateTimer = 0;
    state = -1;
}

void RobotDogPuzzle::Skip()
{
    if (state != 1)
        return;
    state = 2;
    stateTimer = 0;
}

void RobotDogPuzzle::HandleInput()
{
    const std::int32_t previous = hovered;
    hovered = -1;
    if (!PassesInputGuard())
        return;
    const float x = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const float y = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
    if (state == 1 && DraggedBone() < 0)
        PickBone(previous, x, y);

    if (hovered >= 0)
        mouse->SetCursor(pickupCursor, 0);
    else if (mouse->RequestedCursor() != 0)
        mouse->SetCursor(mouse->RequestedCursor(), 0);
    else
        mouse->ClearUnsetCursor();

    const std::int32_t dragged = DraggedBone();
    // A quick click leaves the bone in hand, to be carried without holding the button and put down
    // by a later release. Only then is busyState idle again, which the solved test in Update waits
    // for.
    if (mouse->WasReleased(MouseDevice::buttonLeft) && dragClock > dragHoldSeconds && dragged >= 0) {
        PlaySfx("sfx.drop", 0);
        busyState = idle;
    } else if (dragged >= 0) {
        // Outside the compartment the centre goes to the nearest point of its edge: the
        // crossed edge's foot, or the corner where the foot lies past the edge's end.
        RobotDogBone& bone = bones[dragged];
        bone.x = Clamped(x + dragOffset.x, compartment.x, compartment.x + compartment.width);
        bone.y = Clamped(y + dragOffset.y, compartment.y, compartment.y + compartment.height);
    }
}

// A negative busyState is handed on as it is, so callers should test the sign rather than compare
// with -1.
std::int32_t RobotDogPuzzle::DraggedBone() const { return busyState < bones.count ? busyState : -1; }

void RobotDogPuzzle::PickBone(std::int32_t previous, float x, float y)
{
    if (!boneMask)
        return;
    // Bones are tried from index 0, which UpdateBone gives the largest depth of those not in hand,
    // and the first hit ends the search.
    for (std::int32_t i = 0; i < bones.count; ++i) {
        RobotDogBone& bone = bones[i];
        if (!boneMask->HitTestEx(x, y, bone.x, bone.y, 1, 1, bone.angle, bone.mirrored != 0, maskThreshold))
            continue;
        if (previous != i)
            PlaySfxOnce("sfx.pickup", pickupVolume, pickupRepeat);
        hovered = i;
        if (mouse->WasPressed(MouseDevice::buttonLeft)) {
            dragClock = 0;
            busyState = i;
            dragOffset = {bone.x - x, bone.y - y};
            PlaySfx("sfx.pickup", 0);
        }
        return;
    }
}

void RobotDogPuzzle::Update(float seconds)
{
    if (!IsActive())
        return;
    IPuzzle::Update(seconds);
    stateTimer += seconds;
    dragClock += seconds;

    if (state == 0 && stateTimer > 0 && IsActDone(*this, tileAct) && IsActDone(*this, bonesAct)) {
        state = 1;
        stateTimer = 0;
        owner->ShowSkipMeter(true);
    }
    // stateTimer was cleared when state 2 was set, so the two seconds of waking run from the
    // solving and not from the start of play.
    if (state == 2) {
        state = 3;
        owner->ShowSkipMeter(false);
        CompleteInteraction(u"Puzzle");
        PlaySfx("sfx.activate", 0);
        PlaySfx("sfx.tinbotbark", barkDelay);
    }
    if (state == 3 && stateTimer > wakeSeconds) {
        state = 4;
        stateTimer = 0;
    }
    if (state == 4 && stateTimer > 0) {
        // At 0.1 s p is 0.5 and both lids are half shown; the minimum keeps p at 1 for the rest of
        // the time up to closingSeconds.
        const float p = std::min(stateTimer / lidSeconds, 1.0f);
        openLid.SetAlpha(0, 1 - p);
        closedLid.SetAlpha(0, p);
        if (stateTimer > closingSeconds) {
            state = 10;
            stateTimer = 0;
        }
    }

    bool touching = false;
    // The test runs before the bones are updated, so their tint matches where they lie now. A fit
    // counts only with no bone in hand, so dragging one through a fitting spot does not solve the
    // puzzle.
    const bool fits = TestOverlaps(touching);
    if (state == 1 && fits && DraggedBone() < 0) {
        solvedByPlay = 1;
        stateTimer = 0;
        state = 2;
    }

    if (IsActDone(*this, bonesAct))
        bonesAlpha = Clamped01(bonesAlpha + seconds / fadeSeconds);
    for (std::int32_t i = 0; i < bones.count; ++i)
        UpdateBone(bones[i], i);

    background.Commit();
    robotOverlay.Commit();
    eyeGlow.Commit();
    // Until the dog wakes, the border answers to bones touching the frame; from state 3 on it
    // copies the eyes' alpha, so both come up together over eyeFadeSeconds.
    if (state < 3) {
        FadeAlpha(borderGlow, touching ? seconds / fadeSeconds : -seconds / borderFadeOutSeconds);
    } else {
        FadeAlpha(eyeGlow, seconds / eyeFadeSeconds);
        borderGlow.SetColor(awakeCyan);
        borderGlow.SetAlpha(0, eyeGlow.GetAlpha(0));
        WagTail(seconds);
    }
    for (Sprite* sprite : {&borderGlow, &openLid, &closedLid, &tail, &tailOverlay})
        sprite->Commit();
    if (IsActDone(*this, tileAct))
        FadeAlpha(tile, -seconds / fadeSeconds);
    tile.Commit();
}

bool RobotDogPuzzle::TestOverlaps(bool& touching)
{
    // Marks are cleared before the mask check, so that none is left from an earlier frame. The
    // loops below go on after a failure, since every overlapping bone needs its own mark.
    for (std::int32_t i = 0; i < bones.count; ++i)
        bones[i].overlapping = 0;
    bool fits = boneMask && frameMask;
    touching = false;
    if (!fits)
        return false;
    for (std::int32_t i = 0; i < bones.count; ++i) {
        RobotDogBone& bone = bones[i];
        // Starting at i + 1 tests each pair once, 28 pairs for eight bones, and a hit marks both.
        for (std::int32_t j = i + 1; j < bones.count; ++j) {
            RobotDogBone& other = bones[j];
            const float dx = bone.x - other.x;
            const float dy = bone.y - other.y;
            // The offset between the centres is turned into the other bone's own axes, which
            // leaves only the difference of the angles to apply. With other.angle at 90 degrees,
            // an offset of (10, 0) becomes (0, 10).
            const float c = std::cos(other.angle);
            const float s = std::sin(other.angle);
            if (boneMask->Overlaps(*boneMask, other.mirrored != 0, dx * c - dy * s, dx * s + dy * c, 1, 1,
                                   bone.angle - other.angle, bone.mirrored != 0, maskThreshold)) {
                bone.overlapping = other.overlapping = 1;
                fits = false;
            }
        }
        // The frame is not turned, so the plain offset will do: a bone at (738, 338) lies (-108,
        // -40) from the hot spot.
        if (boneMask->Overlaps(*frameMask, false, bone.x - frameHotSpot.x, bone.y - frameHotSpot.y, 1, 1, bone.angle,
                               bone.mirrored != 0, maskThreshold)) {
            bone.overlapping = 1;
            touching = true;
            fits = false;
        }
    }
    return fits;
}

void RobotDogPuzzle::UpdateBone(RobotDogBone& bone, std::int32_t i)
{
    const bool dragged = busyState == i;
    const float depth = dragged ? draggedDepth : topBoneDepth - static_cast<float>(i);
    // The green of the hand wins over the red of an overlap, so a dragged bone shows no overlap
    // itself while the bone it crosses does.
    if (dragged || hovered == i) {
        bone.sprite.SetAlpha(1, heldTint);
        bone.sprite.SetColor(heldGreen);
    } else {
        bone.sprite.SetAlpha(1, bone.overlapping ? overlapTint : 0);
        bone.sprite.SetColor(red);
    }
    bone.sprite.SetDepth(depth);
    bone.sprite.SetPosition(bone.x, bone.y, bone.sprite.z);
    bone.sprite.SetAlpha(0, bonesAlpha);
    bone.sprite.SetRotation(bone.angle);
    bone.sprite.SetFlipX(bone.mirrored != 0);
    bone.sprite.Commit();
}

void RobotDogPuzzle::WagTail(float seconds)
{
    float angle = tail.rotation;
    if (tailDirection > 0 && angle > tailTurnLimit)
        tailDirection = -1;
    else if (tailDirection < 0 && angle < -tailTurnLimit)
        tailDirection = 1;
    // The tail aims at 30 degrees but turns back past 20, so it does not slow to a crawl: each
    // step covers a share of the distance left, and at 20 degrees it still moves at 6 * 10 = 60
    // degrees a second.
    const float target = tailDirection * tailSwing;
    const float before = target - angle;
    angle += seconds * tailRate * before;
    // A step longer than 1/6 s would overshoot, which shows as a change of sign, and the tail is
    // then put on its target.
    if (SignOf(target - angle) != SignOf(before))
        angle = target;
    tail.SetRotation(angle);
}
