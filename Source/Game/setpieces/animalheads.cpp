/*
 * Runs a swapping puzzle: five pictures hang in five slots, a click picks one, a click on another
 * swaps the two, and the puzzle is solved once every picture rests in the slot numbered like its
 * own index. Setup comes first, as it lays out the slots and fills the draw list. HandleInput then
 * turns the pointer into hovered and selected, Click hands two heads new targets, and Update moves
 * them, tints them and tests for the solution. The story flags decide which state a visit starts
 * in.
 */
#include "Game/setpieces/animalheads.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/mousedevice.h"
#include "Game/core/gamestate.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Resources/maskresource.h"
#include "Strevan/Resources/resourceloader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

struct HeadLayout {
    const char* name;
    std::int32_t startSlot;
    Vector2 pivot;
};

// A row's index is also the slot where that head belongs. No head starts at home: the bear, index
// 1, hangs in slot 3. The start slots must all differ, because a swap only exchanges slots and
// could never part two heads sharing one.
constexpr HeadLayout headLayouts[AnimalHeads::headCount] = {
    {"wolf", 4, {34, 80}}, {"bear", 3, {50, 111}}, {"moose", 0, {78, 116}},
    {"lion", 1, {52, 104}}, {"fox", 2, {31, 75}}};

constexpr std::int32_t maskThreshold = 64;
constexpr std::uint32_t selectedColour = 0xffa2e4ff;

// The anchor that puts the image pixel on the sprite's position.
void AnchorAtPixel(Sprite& sprite, const Vector2& pixel)
{
    // The anchor is a fraction of the frame, so pixel 50 of a frame 100 wide gives 0.5. The floor
    // of 1 prevents a division by zero when the frame has no size.
    sprite.SetAnchor(pixel.x / std::max(1.0f, static_cast<float>(sprite.image.frameWidth)),
                     pixel.y / std::max(1.0f, static_cast<float>(sprite.image.frameHeight)));
}

} // namespace

AnimalHeads::AnimalHeads() : mouse(InputDevicePool::Instance()->GetMouse()) {}

void AnimalHeads::Stop()
{
    AmbientSetPiece::Stop();
    // Setup adds the sprites to the list again, so without this they would be in it twice.
    layers.Clear();
}

void AnimalHeads::Setup()
{
    Stop();
    slots = {Vector2{395, 322}, {485, 306}, {575, 284}, {665, 306}, {755, 322}};
    for (std::int32_t i = 0; i < headCount; ++i) {
        const HeadLayout& layout = headLayouts[i];
        Head& head = heads[static_cast<std::size_t>(i)];
        head.mode = Head::resting;
        head.timer = 0;
        head.slot = head.target = layout.startSlot;
        head.position = slots[static_cast<std::size_t>(layout.startSlot)];
        head.pivot = layout.pivot;
        head.sprite.ResetDefaults();
        SetWholeImageOrHide(head.sprite, ("nav." + std::string(layout.name)).c_str());
        AnchorAtPixel(head.sprite, head.pivot);
        head.sprite.SetAlpha(0, 1);
        head.sprite.SetPositionV2(&head.position);
        layers.Add(&head.sprite);
        head.outline.Setup(&head.sprite, 2, selectedColour, additiveTinted);
        layers.Add(&head.outline);
        // The cast also gives null when the resource found is of another type.
        head.mask = dynamic_cast<MaskResource*>(
            ResourceLoader::Instance()->Find(("nav.mask." + std::string(layout.name)).c_str()));
        // The plaque borrows the bear's anchor and position, so it sits exactly where the bear
        // will appear.
        if (i == bear) {
            plaque.ResetDefaults();
            SetWholeImageOrHide(plaque, "nav.plaque");
            plaque.SetAnchor(head.sprite.anchorX, head.sprite.anchorY);
            plaque.SetPositionV2(&head.position);
            plaque.SetDepth(1);
            layers.Add(&plaque);
        }
    }
    if (!IsFlagSet(u"BearHeadRestored"))
        heads[bear].mode = Head::absent;
    timer = 0;
    hovered = -1;
    selected = -1;
    // Even with the bear already restored the piece starts in stateBearMissing; the first Update
    // sees the flag and makes it playable.
    state = IsFlagSet(u"AnimalHeadsArranged") ? stateArranged : stateBearMissing;
}

// Tests heads in index order, so where two overlap the lower index wins. Moving and absent heads
// are skipped, which keeps a head in flight from being picked for a second swap.
std::int32_t AnimalHeads::HeadUnderPointer(float x, float y) const
{
    for (std::int32_t i = 0; i < headCount; ++i) {
        const Head& head = heads[static_cast<std::size_t>(i)];
        if (head.mode != Head::resting || !head.mask)
            continue;
        const float width = static_cast<float>(head.sprite.image.frameWidth);
        const float height = static_cast<float>(head.sprite.image.frameHeight);
        // The position is where the pivot pixel lies, while the mask test wants the image's
        // centre. The bear in slot 3 has its left edge at 665 - 50 = 615, and half the width is
        // added to that.
        const float centreX = head.position.x - head.pivot.x + width / 2;
        const float centreY = head.position.y - head.pivot.y + height / 2;
        if (head.mask->HitTestEx(x, y, centreX, centreY, 1, 1, 0, false, maskThreshold))
            return i;
    }
    return -1;
}

void AnimalHeads::HandleInput()
{
    const std::int32_t previous = hovered;
    hovered = -1;
    if (!IsActive() || state != statePlayable)
        return;
    hovered = HeadUnderPointer(static_cast<float>(mouse->GetAxis(MouseDevice::axisX)),
                               static_cast<float>(mouse->GetAxis(MouseDevice::axisY)));
    if (hovered >= 0) {
        // Comparing with the previous hover makes the sound mark the arrival on a head instead of
        // repeating while the pointer stays there.
        if (hovered != previous && CountPlayingSample("sfx.headdrop", 0.15f) == 0)
            PlaySfxEx("sfx.headdrop", 0.2f, centrePan, 0);
        mouse->SetCursor(hoverCursor, GetDepth());
    }
    if (mouse->WasPressed(MouseDevice::buttonLeft))
        Click();
    if (hovered < 0)
        mouse->ClearUnsetCursor();
}

// Uses the hover found just before by HandleInput. A click beside the heads or on the selected one
// drops the selection, the first click on a head selects it, and a click on a second one starts
// the swap.
void AnimalHeads::Click()
{
    if (hovered < 0 || hovered == selected) {
        selected = -1;
        return;
    }
    if (selected < 0) {
        selected = hovered;
        PlaySfx("sfx.headdrop", 0);
        return;
    }
    Head& first = heads[static_cast<std::size_t>(selected)];
    Head& second = heads[static_cast<std::size_t>(hovered)];
    // Only the targets change here; MoveHead still needs the old slots as starting points. With
    // the wolf in slot 4 and the fox in slot 2, the wolf gets target 2 and the fox target 4.
    first.target = second.slot;
    second.target = first.slot;
    for (Head* head : {&first, &second}) {
        head->mode = Head::moving;
        head->timer = 0;
    }
    selected = -1;
    PlaySfx("sfx.headslide", 0);
}

void AnimalHeads::MoveHead(Head& head, std::int32_t index, float seconds)
{
    head.timer += seconds;
    if (head.mode == Head::absent) {
        head.sprite.SetAlpha(0, 0);
    } else if (head.mode == Head::resting) {
        head.sprite.SetAlpha(0, std::min(head.sprite.GetAlpha(0) + seconds / fadeInTime, 1.0f));
        // Depth follows the head's index and not its slot: 10 for the moose, 9 for its neighbours
        // in the table, 8 for the wolf and the fox.
        head.sprite.SetDepth(10 - static_cast<float>(std::abs(index - 2)));
        head.position = slots[static_cast<std::size_t>(head.slot)];
    } else if (head.timer > 0) {
        // A quarter-turn swing from the slot that lands on the target.
        const Vector2& from = slots[static_cast<std::size_t>(head.slot)];
        const Vector2& to = slots[static_cast<std::size_t>(head.target)];
        const Vector2 d{from.x - to.x, from.y - to.y};
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        const float p = std::min(head.timer / swapTime, 1.0f);
        // The remaining offset shrinks by this factor while it turns. Halfway through the swap
        // rest is 0.25 and the angle 67.5 degrees; at the end rest is 0, so the head is on the
        // target whatever the angle.
        const float rest = (1 - p) * (1 - p);
        const float angle = pi / 2 * (1 - rest);
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        head.position = {to.x + rest * (d.x * c - d.y * s), to.y + rest * (d.x * s + d.y * c)};
        if (length == 0)
            head.position = to;
        if (head.timer >= swapTime) {
            // Only now does the head take over its new slot, and it can be clicked again.
            head.mode = Head::resting;
            head.timer = 0;
            head.slot = head.target;
            head.position = to;
        }
    }
}

// Selection is tested after hover and so wins when both apply. The outline has its own centre and
// depth and must follow the head here on each update.
void AnimalHeads::Highlight(Head& head, std::int32_t index)
{
    float alpha = 0;
    std::uint32_t colour = 0xff000000;
    if (index == hovered) {
        alpha = 0.5f;
        colour = 0xffc7a5ff;
    }
    if (index == selected) {
        alpha = 1;
        colour = selectedColour;
    }
    head.sprite.SetAlpha(1, alpha);
    head.outline.SetAlpha(alpha);
    head.outline.SetColour(colour);
    head.outline.SetCentre(head.position.x, head.position.y);
    head.outline.SetDepth(head.sprite.GetDepth() - 0.5f);
    head.outline.Layout();
}

void AnimalHeads::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    if (state == stateBearMissing && IsFlagSet(u"BearHeadRestored")) {
        timer = 0;
        state = statePlayable;
        heads[bear].mode = Head::resting;
    }
    bool solved = true;
    for (std::int32_t i = 0; i < headCount; ++i) {
        Head& head = heads[static_cast<std::size_t>(i)];
        // Forces the solved order on each update, which also covers a visit that starts with the
        // puzzle already done, when Setup has put the heads in their start slots.
        if (state == stateArranged) {
            head.mode = Head::resting;
            head.slot = head.target = i;
        }
        MoveHead(head, i, seconds);
        // Tested after MoveHead, so a head that lands in this update already counts. One moving or
        // absent head is enough to keep the puzzle open.
        solved = solved && head.mode == Head::resting && head.slot == i;
        head.sprite.SetPositionV2(&head.position);
        Highlight(head, i);
        head.sprite.Commit();
    }
    if (state == statePlayable && solved) {
        timer = 0;
        // Leaving statePlayable makes the completion fire once and ends hovering and clicking.
        state = stateArranged;
        GetGameState()->InteractionComplete(WideString(u"blunderbuss"), WideString(u"Lock"));
    }
    // The plaque fades out exactly as the bear fades in.
    plaque.SetAlpha(0, 1 - heads[bear].sprite.GetAlpha(0));
    plaque.Commit();
}

void AnimalHeads::Render()
{
    if (!IsActive())
        return;
    layers.Sort(true);
    layers.Render();
}
