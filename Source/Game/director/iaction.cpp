/*
 * Plays the interactions of one scene. Load builds the acts, and LoadImages then ties images to
 * them by index, so it has to run after Load and the acts must keep their order. HandleHover and
 * DropItemOnZones find the acts under the pointer or the item and report completions to the game
 * state. The images learn of that only through the interaction's done flag, which UpdateImageFade
 * reads at each update. Hovering and dropping share one help text and one busy state.
 */
#include "Game/director/iaction.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/layermanager.h"
#include "Game/core/gamestate.h"
#include "Game/core/xmlattributes.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/widenumber.h"
#include "Strevan/Common/xmlnode.h"
#include "Strevan/Resources/itexture.h"
#include "Strevan/Resources/maskresource.h"
#include "Strevan/Resources/resourceloader.h"

#include <algorithm>
#include <cmath>

namespace {

float Clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

float Sign(float value)
{
    // Gives -1, 0 or 1, as each comparison counts as 0 or 1.
    return static_cast<float>((value > 0) - (value < 0));
}

// "start, target" or "start" (target = 1 - start).
void ReadFadeParams(const char16_t* text, float& start, float& target)
{
    // For example "0.2, 0.9" gives 0.2 and 0.9, while "0.25" alone gives 0.25 and 0.75. Values
    // outside 0 to 1 are clamped, so "1.5" alone gives 1 and 0.
    WideString params(text);
    const std::int32_t comma = params.Find(0, u",");
    WideString first = params.Mid(0, comma < 0 ? params.count : comma);
    first.TrimLeft();
    first.TrimRight();
    start = Clamp01(WideTextToFloat(first.data));
    if (comma < 0) {
        target = Clamp01(1.0f - start);
        return;
    }
    WideString second = params.Mid(comma + 1, params.count);
    second.TrimLeft();
    second.TrimRight();
    target = Clamp01(WideTextToFloat(second.data));
}

// The item's opaque box with the mask's centre at the pointer.
FRect ItemBox(const HeldItem& item)
{
    // The mask must not be null. With the pointer at x 100, a half width of 32 and a left of 5,
    // the box starts at 73.
    const MaskResource& mask = *item.mask;
    return FRect{item.x - mask.halfWidth + static_cast<float>(mask.left),
                 item.y - mask.halfHeight + static_cast<float>(mask.top), static_cast<float>(mask.width),
                 static_cast<float>(mask.height)};
}

FRect Union(const FRect& a, const FRect& b)
{
    // Boxes (10, 10, 20, 20) and (50, 5, 10, 10) give (10, 5, 50, 25).
    const float left = std::min(a.x, b.x);
    const float top = std::min(a.y, b.y);
    return FRect{left, top, std::max(a.x + a.width, b.x + b.width) - left,
                 std::max(a.y + a.height, b.y + b.height) - top};
}

} // namespace

IAction::IAction()
    : mouse(InputDevicePool::Instance()->GetMouse()),
      keyboard(InputDevicePool::Instance()->GetKeyboard())
{
}

IAction::~IAction() = default;

void IAction::Stop()
{
    busyState = idle;
    helpText.Stop();
}

std::int32_t IAction::Load(const WideString& name, UIPanel* ownerPanel)
{
    // Stopped first, so no help text or busy state of the former scene outlives its acts.
    Stop();
    acts.Clear();
    sceneName.Assign(name);
    owner = ownerPanel;
    cursorPriority = depth;
    GameState* state = GetGameState();
    scene = state->FindScene(name);
    // An unknown scene leaves the action without acts, so hovering and dropping find nothing.
    if (scene) {
        MemPodPool<InteractionInfo*> interactions;
        state->CollectInteractions(name, interactions);
        for (std::int32_t i = 0; i < interactions.count; ++i)
            acts.Add()->Init(scene, interactions[i]);
    }
    return 0;
}

bool IAction::SceneClosed() const
{
    return !scene || scene->locked || scene->complete;
}

void IAction::EndBusyFrame()
{
    // Only values from 1000 up last a single frame; a lower one that a derived class sets is left
    // alone.
    if (busyState >= busyText)
        busyState = idle;
}

InteractionHelper* IAction::FindHoveredAct(float x, float y)
{
    for (std::int32_t i = 0; i < acts.count; ++i)
        if (acts[i].IsPlayable() && acts[i].HitTest(x, y))
            return &acts[i];
    return nullptr;
}

void IAction::HandleHover()
{
    // Ends the previous frame's text or click before this frame may set its own, so the busy state
    // lapses only if this runs every frame.
    EndBusyFrame();
    const float x = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const float y = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
    InteractionHelper* act = FindHoveredAct(x, y);
    if (!act) {
        helpText.UpdateHover(x, y);
        return;
    }
    const InteractionInfo& info = *act->interaction;
    GameState* state = GetGameState();
    mouse->SetCursor(info.cursor, cursorPriority);
    const bool pressed = mouse->WasPressed(MouseDevice::buttonLeft);
    if (info.type == interactionHover)
        state->InteractionComplete(info.scene->name, info.name);
    if (info.type == interactionClick && pressed) {
        state->InteractionComplete(info.scene->name, info.name);
        busyState = busyClick;
    }
    // A press on any kind of act, not just a click act, sets its focus event and brings up its
    // help text.
    if (pressed) {
        if (info.focusEvent.count > 0 && !state->IsEventSet(info.focusEvent))
            state->SetEvent(info.focusEvent, true);
        const WideString* text = act->PickHelpText();
        // A text already on show is left as it is, so repeated clicks do not restart it.
        if (text && text->count > 0 && !(helpText.IsActive() && helpText.GetText().Equals(*text))) {
            const FRect zone = act->GetRect();
            helpText.Show(zone, text->data, 0);
            if (act->mask)
                helpText.SetAnchorImage(act->mask, zone.x, zone.y);
        }
    }
    helpText.UpdateHover(x, y);
    // A visible text replaces the busyClick set above, and it counts even if an earlier frame
    // brought it up.
    if (helpText.IsActive())
        busyState = busyText;
}

std::int32_t IAction::DropItemOnZones(const HeldItem& item)
{
    // Gathers the playable zones under the item. An accepting act throws out those found before it
    // and ends the search, so it wins wherever it stands in the order: if A and B refuse and C
    // accepts, only C is left.
    hitList.count = 0;
    for (std::int32_t i = 0; i < acts.count; ++i) {
        InteractionHelper& act = acts[i];
        if (!act.IsPlayable() || !act.HitTestItem(item))
            continue;
        if (act.AcceptsItem(item.name)) {
            hitList.count = 0;
            hitList.PushBack(&act);
            break;
        }
        hitList.PushBack(&act);
    }

    GameState* state = GetGameState();
    const WideString* text = nullptr;
    InteractionHelper* textAct = nullptr;
    for (std::int32_t i = 0; i < hitList.count && !text; ++i) {
        InteractionHelper& act = *hitList[i];
        const InteractionInfo& info = *act.interaction;
        // An accepting act is alone in the list, so no other zone's event or reject text comes
        // before it.
        if (act.AcceptsItem(item.name)) {
            state->InteractionComplete(info.scene->name, info.name);
            helpText.Stop();
            return info.release ? dropAccepted : dropKeptInHand;
        }
        // Each refusing zone visited gets its focus event set, up to and including the first that
        // has a text.
        if (info.focusEvent.count > 0 && !state->IsEventSet(info.focusEvent))
            state->SetEvent(info.focusEvent, true);
        // A text for this very item goes before the general one, which only drop interactions
        // give.
        text = act.PickItemReject(item.name);
        if (!text && info.type == interactionDrop)
            text = act.PickGeneralReject();
        textAct = &act;
    }
    if (!text)
        return dropNotTaken;
    // ItemBox reads the mask, so it is checked first. The text is given the box around zone and
    // item together.
    if (item.mask)
        helpText.Show(Union(textAct->GetScreenBox(), ItemBox(item)), text->data, 0);
    helpText.UpdateHover(item.x, item.y);
    busyState = busyText;
    return dropRejected;
}

bool IAction::CanUseItem(const HeldItem& item)
{
    // The same tests as in DropItemOnZones, but nothing is completed, set or shown.
    for (std::int32_t i = 0; i < acts.count; ++i)
        if (acts[i].IsPlayable() && acts[i].HitTestItem(item) && acts[i].AcceptsItem(item.name))
            return true;
    return false;
}

void IAction::UpdateImageFade(ActionImage& image, float seconds) const
{
    // An image without an act has no record: it never counts as done and rests at its start alpha.
    const InteractionInfo* info = image.act >= 0 ? acts[image.act].interaction : nullptr;
    const bool done = info && info->done;
    const bool locked = info && info->locked;
    // The steps are separate tests, not a switch, so one call can pass through several. An act
    // already done at the first update settles at once; one completed later fades.
    if (image.fadeState == ActionImage::fadeNew)
        image.fadeState = done ? ActionImage::fadeSettled : ActionImage::fadeWaiting;
    if (image.fadeState == ActionImage::fadeWaiting) {
        image.currentAlpha = locked ? image.lockedAlpha : image.startAlpha;
        if (done) {
            image.fadeState = ActionImage::fadeRunning;
            // The fade runs from the start alpha even if the locked alpha was showing until now.
            image.currentAlpha = image.startAlpha;
        }
    }
    if (image.fadeState == ActionImage::fadeRunning) {
        image.fadeDelay -= seconds;
        if (image.fadeDelay <= 0) {
            // From 0 to 1 in 0.5 seconds the rate is 2, so a frame of 0.1 seconds adds 0.2.
            // LoadImage keeps fadeTime above zero for this division.
            const float rate = (image.targetAlpha - image.startAlpha) / image.fadeTime;
            image.currentAlpha += seconds * rate;
            // The signs differ once the alpha has passed its target, whether it rises or falls.
            // With equal start and target the rate is 0 and that product stays 0, so the second
            // test ends the fade.
            if (Sign(rate) * Sign(image.targetAlpha - image.currentAlpha) < 0 || IsNearZero(rate))
                image.fadeState = ActionImage::fadeSettled;
        }
    }
    // Replaces any overshoot of the last step with the exact target.
    if (image.fadeState == ActionImage::fadeSettled)
        image.currentAlpha = image.targetAlpha;
}

void IAction::LoadImage(const XmlNode* element, ActionImage& image)
{
    image.SetImage(ResourceLoader::Instance()->FindPictureByWideName(AttributeText(element, u"name")), true);
    image.imageX = AttributeFloat(element, u"x", 0);
    image.imageY = AttributeFloat(element, u"y", 0);
    image.imageZ = AttributeFloat(element, u"z", 0);
    const float frameWidth = static_cast<float>(image.image.frameWidth);
    const float frameHeight = static_cast<float>(image.image.frameHeight);
    // The width and height attributes are sizes, turned into scales of the frame: 128 for a frame
    // of 64 gives 2, and a missing one gives 1.
    image.SetScale(AttributeFloat(element, u"width", frameWidth) / frameWidth,
                   AttributeFloat(element, u"height", frameHeight) / frameHeight);
    image.startAlpha = 0;
    image.targetAlpha = 1;
    const char16_t* fadeParams = AttributeText(element, u"fadeParams");
    if (fadeParams[0])
        ReadFadeParams(fadeParams, image.startAlpha, image.targetAlpha);
    const float fadeTime = AttributeFloat(element, u"fadeTime", ActionImage::defaultFadeTime);
    image.fadeTime = fadeTime > 0 ? fadeTime : ActionImage::defaultFadeTime;
    image.fadeDelay = AttributeFloat(element, u"fadeDelay", 0);
    // Defaults to the start alpha, so it has to be read after fadeParams.
    image.lockedAlpha = Clamp01(AttributeFloat(element, u"fadeLocked", image.startAlpha));
}

void IAction::LoadImages(const char16_t* path, MemObjPoolFixed<ActionImage>& images, LayerManager& layer, float dx,
                         float dy)
{
    MemPodPool<XmlNode*> elements;
    // The scene must not be null here, so callers have to check it after Load.
    scene->element->FindChildren(path, elements);
    for (std::int32_t i = 0; i < elements.count; ++i) {
        ActionImage& image = *images.Add();
        LoadImage(elements[i], image);
        image.imageX += dx;
        image.imageY += dy;
        const WideString actName(AttributeText(elements[i], u"act"));
        image.act = -1;
        // Takes the first act of that name. An image without a name, or with one no act has, keeps
        // -1.
        for (std::int32_t a = 0; a < acts.count && image.act < 0 && actName.count > 0; ++a)
            if (acts[a].interaction->name.Equals(actName))
                image.act = a;
        const bool done = image.act >= 0 && acts[image.act].interaction->done;
        image.currentAlpha = done ? image.targetAlpha : image.startAlpha;
        image.fadeState = ActionImage::fadeNew;
        image.SetDepth(image.imageZ);
        // The layer is handed the pool's own image, so the pool must keep it for as long as the
        // layer uses it.
        layer.Add(&image);
    }
}

bool IAction::UpdateImage(ActionImage& image, float seconds, float alphaFactor)
{
    UpdateImageFade(image, seconds);
    // The factor scales only what is drawn; currentAlpha stays unscaled, so a window's fade does
    // not disturb the image's own.
    image.SetAlpha(0, image.currentAlpha * alphaFactor);
    image.SetPosition(image.imageX, image.imageY, 0);
    image.SetDepth(image.imageZ);
    image.Commit();
    // An image whose act is not yet done gives false, as its fade has still to come.
    return image.act < 0 || image.fadeState == ActionImage::fadeSettled;
}
