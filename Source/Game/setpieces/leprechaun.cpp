/*
 * Runs the hide-and-seek as a state machine around one shared timer: Update advances it, calls the
 * step for the current state, then lays out the sprites that Render draws. A step that changes
 * state also sets the timer, and a negative value serves as a delay. The stage decides what
 * follows: 1 and 3 lead into a hunt, 2 and 4 wait for an interaction. HandleInput tests clicks
 * against the current hidingPlace and passes a hit to Found or EndHunt. Load has to run first,
 * since it fills the places and works out the stage.
 */
#include "Game/setpieces/leprechaun.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/core/gamestate.h"
#include "Game/core/soundeffects.h"
#include "Game/core/voices.h"
#include "Game/director/actionzoom.h"
#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/completeacts.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Resources/itexture.h"
#include "Strevan/Resources/maskresource.h"
#include "Strevan/Resources/resourceloader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float placeDepthAbove = 1000; // the shadows lie behind the leprechaun
constexpr float missingImageWidth = 32;
constexpr float leaveSeconds = 0.8f;
constexpr float shadowFadeSeconds = 1.25f;
// The fade grows by dt / 1.25 and stops here, so a shadow takes one second to reach full strength.
constexpr float shadowMaxFade = 0.8f;
constexpr float shadowFadeOutSeconds = 0.15f;
constexpr float goneSeconds = 2;
// An index into places, which counts from 0, so this is the layout at (854, 341), whose resource
// names end in shadow2.
constexpr std::int32_t firstHuntPlace = 1;
constexpr float hiddenHint = -1000;

struct PlaceLayout {
    float x, y;
    float height;
};
const PlaceLayout placeLayouts[Leprechaun::placeCount] = {
    {110, 339, 320}, {854, 341, 320}, {1008, 411, 256}, {253, 80, 230}, {938, 80, 230},
};

bool HoneyAcquired() { return GetGameState()->IsEventSet(WideString(u"HoneyAcquired")); }

} // namespace

Leprechaun::Leprechaun()
{
    SetTypeName(u"Action_Leprechaun");
    camera.focalLength = focalLength;
}

Leprechaun::~Leprechaun() = default;

void Leprechaun::Stop()
{
    Action_InScene::Stop();
    state = stateStopped;
    timer = 0;
}

// A find counts as busy until the next Update clears clickedThisFrame.
bool Leprechaun::IsBusy() { return busyState >= 0 || clickedThisFrame || info.IsBusy(); }

// An index past the scene's acts counts as not done, so StepStanding can ask about a stage without
// an interaction and just keep waiting.
bool Leprechaun::InteractionDone(std::int32_t index) const
{
    return index >= 0 && index < acts.count && acts[index].interaction->done;
}

void Leprechaun::QueueVoice(const char16_t* set, std::int32_t line) const
{
    Voices::Instance()->Queue(WideString(set), line, true, 0);
}

std::int32_t Leprechaun::Load(const WideString& name, UIPanel* ownerPanel)
{
    Action_InScene::Load(name, ownerPanel);
    // A scene that is absent, complete or locked leaves the state at stopped, so IsActive is false
    // and his own updating, input and drawing are skipped.
    if (!scene || scene->complete || scene->locked) {
        Stop();
        return 0;
    }
    info.Stop();
    const auto width = static_cast<float>(GameProcess::GetScreenWidth());
    const auto height = static_cast<float>(GameProcess::GetScreenHeight());
    camera.Reset(width, height, focalLength);
    basePosition = Vector3{420, 560, 5000};
    SetGridImage(leprechaunSprite, FindTexture("nav.leprechaun"), 256, 512, 2, 2, 1);
    leprechaunSprite.SetAnchor(0.5f, 0.5f);
    leprechaunSprite.SetScale(1, 1);
    leprechaunSprite.SetAlpha(0, 0);
    rainbow.Stop();
    AddPlaces();
    // Finds are not restored with the stage: a hunt broken off halfway starts again from none.
    stage = CountCompleteActs(*this);
    timer = 0;
    state = stateWaiting;
    clock = 0;
    hidingPlace = -1;
    shimmer = 0;
    finds = 0;
    clickedThisFrame = false;
    return 0;
}

void Leprechaun::AddPlaces()
{
    places.Clear();
    for (std::int32_t k = 1; k <= placeCount; ++k) {
        const PlaceLayout& layout = placeLayouts[k - 1];
        LeprechaunSprite& place = *places.Add();
        place.position = Vector3{layout.x, layout.y, basePosition.z + placeDepthAbove};
        char name[32];
        std::snprintf(name, sizeof name, "nav.mask.shadow%d", k);
        place.mask = dynamic_cast<MaskResource*>(ResourceLoader::Instance()->Find(name));
        std::snprintf(name, sizeof name, "nav.shadow%d", k);
        ITexture* texture = FindTexture(name);
        // Without a texture the sprite still gets a rectangle of a fixed width.
        const float imageWidth = texture ? static_cast<float>(texture->GetWidth()) : missingImageWidth;
        place.sprite.SetImageRect(texture, 0, 0, imageWidth, layout.height);
        place.sprite.SetAlpha(0, 0);
        place.used = LeprechaunSprite::unused;
        place.fade = 0;
    }
}

void Leprechaun::Update(float seconds)
{
    Action_InScene::Update(seconds);
    if (!IsActive())
        return;
    clock += seconds;
    // Cleared before the HandleInput call below, which may set it again within this same Update.
    clickedThisFrame = false;
    if (state > stateWaiting && !info.IsActive()) {
        WideString text;
        ExpandStringVar(u"Puzzle_Leprechaun", text);
        info.Setup(text);
    }
    const bool wasOpen = info.IsOpen();
    info.Update(seconds);
    if (wasOpen && !info.IsOpen())
        HandleInput();
    // A dt of 0 freezes the timer, the fades and the rainbow while the info is open, so the steps
    // need no test for it.
    const float dt = info.IsOpen() ? 0 : seconds;

    timer += dt;
    switch (state) {
    case stateWaiting:
        StepWaiting();
        break;
    case stateStanding:
        StepStanding();
        break;
    case stateLeaving:
        StepLeaving();
        break;
    case stateHiding:
        StepHiding(dt);
        break;
    case stateGone:
        // This state is entered with the timer at -2, so he stays active for two more seconds and
        // the last rainbow can play on before Stop.
        if (timer > 0) {
            Stop();
            return;
        }
        break;
    default:
        break;
    }
    StepPlaces(dt);
    leprechaunSprite.SetPositionV3(&basePosition);
    leprechaunSprite.Commit();
    rainbow.Update(dt);
}

void Leprechaun::StepWaiting()
{
    if (stage == 0) {
        // An interaction completed inside a zoom does not call him until that zoom is closed.
        if (!InteractionDone(0) || Action_Zoom::GetOpenZoom())
            return;
        timer = 0;
        stage = 1;
        state = stateStanding;
        PlayRainbow(basePosition);
        QueueVoice(u"VO_Leprechaun_Help", 0);
    } else if (stage == 1 || stage == 3) {
        // A visit resumed just before a hunt: he arrives by rainbow again, and StepStanding sends
        // him off to hide.
        timer = 0;
        state = stateStanding;
        PlayRainbow(basePosition);
        QueueVoice(u"VO_Leprechaun_Hide", globalRng.RandomRange(0, 2));
    } else if (stage == 2 || stage == 4) {
        state = stateStanding;
        timer = 1; // he stands there at once
        QueueVoice(u"VO_Leprechaun_Help", stage / 2);
    }
}

void Leprechaun::StepStanding()
{
    if (timer <= 0)
        return;
    // At 0.1 s the alpha is 0.5; the timer of 1 set by StepWaiting gives 5, cut to full alpha on
    // the first step.
    leprechaunSprite.SetAlpha(0, std::min(timer / fadeInSeconds, 1.0f));
    leprechaunSprite.SetFrame(stage == 2 ? 1 : 0);
    // Before a hunt he leaves after three seconds; at stages 2 and 4 he stands until the
    // interaction is done or the scene is complete.
    if (scene->complete || ((stage == 1 || stage == 3) && timer > showSeconds)) {
        timer = 0;
        state = stateLeaving;
        PlayRainbow(basePosition);
        GetGameState()->SetEvent(WideString(u"LeprechaunHiding"), true);
    } else if (InteractionDone(stage)) {
        // Raised before he leaves, because StepLeaving reads it: 2 becomes 3 and leads to the
        // second hunt, 4 becomes 5 and ends his part.
        ++stage;
        timer = 0;
        state = stateLeaving;
        PlayRainbow(basePosition);
    }
}

void Leprechaun::StepLeaving()
{
    if (timer <= 0)
        return;
    leprechaunSprite.SetAlpha(0, 1 - std::min(timer / leaveSeconds, 1.0f));
    leprechaunSprite.SetFrame(0);
    if (timer < leaveSeconds)
        return;
    if (stage >= 4) {
        state = stateGone;
        timer = -goneSeconds;
        return;
    }
    timer = 0;
    state = stateHiding;
    // The marks of the last hunt are wiped here, which opens all places again for Found.
    for (std::int32_t i = 0; i < places.count; ++i) {
        places[i].used = LeprechaunSprite::unused;
        places[i].fade = 0;
    }
}

void Leprechaun::StepHiding(float seconds)
{
    if (timer <= 0 || places.count == 0)
        return;
    // Only the start of a hunt comes here with -1, as Found picks the later places. The first hunt
    // begins in a fixed place, the second in a random one.
    if (hidingPlace < 0)
        hidingPlace = stage == 1 ? firstHuntPlace : globalRng.RandomRange(0, places.count - 1);
    // The sum stays within 0.60 and 1.10 before it is clamped, so a shadow at full fade flickers
    // between alpha 0.48 and 0.8.
    shimmer = Clamped01(0.85f + 0.15f * std::sin(0.7f * pi * timer) + 0.05f * std::sin(1.2f * pi * timer)
                        + 0.05f * std::sin(3 * pi * timer));
    LeprechaunSprite& place = places[hidingPlace];
    place.fade = Clamped(place.fade + seconds / shadowFadeSeconds, 0, shadowMaxFade);
    place.sprite.SetAlpha(0, place.fade * shimmer);
}

// The shadows not hidden in fade out; all of them sway together at their upper corners.
void Leprechaun::StepPlaces(float seconds)
{
    const float swayX = 9 * std::sin(0.1f * pi * clock);
    const float swayY = 6 * std::cos(0.4f * pi * clock);
    for (std::int32_t i = 0; i < places.count; ++i) {
        LeprechaunSprite& place = places[i];
        if (i == hidingPlace) {
            place.used = LeprechaunSprite::usedInHunt;
        } else {
            // From the highest alpha, 0.8, a shadow is gone in 0.12 s. After a hunt hidingPlace is
            // -1, so this applies to all of them.
            place.sprite.SetAlpha(0, place.sprite.GetAlpha(0) - seconds / shadowFadeOutSeconds);
            place.fade = place.sprite.GetAlpha(0);
        }
        place.sprite.SetPositionV3(&place.position);
        place.sprite.Commit();
        // The sway goes straight into the vertices after Commit; the hit test and the hint use the
        // position and so do not sway.
        for (std::int32_t corner = 0; corner < 2; ++corner) {
            SpriteVertex vertex;
            place.sprite.GetVertex(0, corner, &vertex);
            vertex.x += swayX;
            vertex.y += swayY;
            place.sprite.SetVertex(0, corner, vertex);
        }
    }
}

void Leprechaun::HandleInput()
{
    Action_InScene::HandleInput();
    if (!IsActive())
        return;
    info.HandleInput();
    if (info.IsBusy() || info.IsOpen())
        return;
    if (state != stateHiding || !mouse->WasPressed(MouseDevice::buttonLeft))
        return;
    if (!HitTestHidingPlace(static_cast<float>(mouse->GetAxis(MouseDevice::axisX)),
                            static_cast<float>(mouse->GetAxis(MouseDevice::axisY))))
        return;
    Voices::Instance()->PlayRandom(WideString(u"VO_Leprechaun_Giggle"), true, 0);
    ++finds;
    if (finds < findsPerHunt)
        Found();
    else
        EndHunt();
    clickedThisFrame = true;
}

// He springs from the shadow to the next place not used in this hunt, searched
// cyclically from a random one.
void Leprechaun::Found()
{
    const LeprechaunSprite& found = places[hidingPlace];
    // The position is the shadow's top-left corner, so half a frame is added to start the rainbow
    // from its middle.
    PlayRainbow(found.position
                + Vector3{static_cast<float>(found.sprite.image.frameWidth) / 2,
                          static_cast<float>(found.sprite.image.frameHeight) / 2, 0});
    const std::int32_t n = places.count;
    hidingPlace = globalRng.RandomRange(0, n - 1);
    // The third find ends the hunt, so at most two of the five places are marked here and the
    // search reaches a free one. With 1 and 2 used, a draw of 1 moves on to 3.
    for (std::int32_t i = 0; i < n; ++i)
        if (places[hidingPlace].used >= 0)
            hidingPlace = (hidingPlace + 1) % n;
    timer = 0;
}

void Leprechaun::EndHunt()
{
    // Without the honey the stage stays at 3, so he stands for three seconds and hides again, and
    // the second hunt can be repeated. The test against acts.count keeps the index below in range.
    if ((stage == 1 || (stage == 3 && HoneyAcquired())) && stage < acts.count) {
        GetGameState()->InteractionComplete(GetSceneName(), acts[stage].interaction->name);
        ++stage;
    }
    if (stage == 2 || stage == 4) {
        QueueVoice(u"VO_Leprechaun_Help", stage / 2);
    } else {
        QueueVoice(u"VO_Leprechaun_NoHoney", noHoneyCount % 3);
        ++noHoneyCount;
    }
    PlayRainbow(basePosition);
    timer = 0;
    state = stateStanding;
    // With -1 StepPlaces fades the last shadow out, and the next hunt chooses its starting place
    // afresh.
    hidingPlace = -1;
    finds = 0;
}

bool Leprechaun::HitTestHidingPlace(float x, float y) const
{
    if (!IsHiding())
        return false;
    const LeprechaunSprite& place = places[hidingPlace];
    if (!place.mask)
        return false;
    const Sprite& shadow = place.sprite;
    // The shadow is placed by its corner, so half the mask's size is added to pass the middle.
    return place.mask->HitTestEx(x, y, shadow.x + place.mask->halfWidth, shadow.y + place.mask->halfHeight,
                                 shadow.scaleX, shadow.scaleY, shadow.rotation, false,
                                 MaskResource::defaultThreshold);
}

void Leprechaun::GetHintPosition(Vector2* position) const
{
    const MaskResource* mask = IsHiding() ? places[hidingPlace].mask : nullptr;
    if (!mask) {
        position->x = hiddenHint;
        position->y = hiddenHint;
        return;
    }
    const Vector3& corner = places[hidingPlace].position;
    // For the place at (110, 339), a mask with left 10 and width 40 gives x = 110 + 10 + 20 = 140.
    position->x = std::trunc(corner.x) + static_cast<float>(mask->left) + static_cast<float>(mask->width) / 2;
    position->y = std::trunc(corner.y) + static_cast<float>(mask->top) + static_cast<float>(mask->height) / 2;
}

void Leprechaun::PlayRainbow(const Vector3& at)
{
    rainbowPath.Clear();
    // The shift is made in screen units; ScreenToView then converts base in place, and the radius
    // and climb below are added to the converted point.
    Vector3 base = at + Vector3{-40, 250, 0};
    camera.ScreenToView(base);
    for (std::int32_t j = 0; j < pathPoints; ++j) {
        // Sixteen points make one turn, so the 32 points wind twice at radius 700 while climbing
        // 125 a step. Point 0 lies at (700, 0, 0) from the base, point 4 at (0, -500, 700).
        const float a = pi / 2 + static_cast<float>(j % 16) * pi / 8;
        const Vector3 point =
            base + Vector3{700 * std::sin(a), -125 * static_cast<float>(j), -700 * std::cos(a)};
        rainbowPath.AddPointV3(&point);
    }
    rainbow.Setup(rainbowPath);
    rainbow.intensity = 0.33f;
    rainbow.camera = camera;
    rainbow.Start(0.4f, 1);
    PlaySfx("sfx.saucyrainbow", 0);
}

void Leprechaun::Render()
{
    Action_InScene::Render();
    if (!IsActive())
        return;
    // Nothing is sorted here: the call order puts the rainbow over the shadows and him over both.
    for (std::int32_t i = 0; i < places.count; ++i)
        places[i].sprite.Render();
    rainbow.Render();
    leprechaunSprite.Render();
}

void Leprechaun::RenderOverlay()
{
    info.Render();
}
