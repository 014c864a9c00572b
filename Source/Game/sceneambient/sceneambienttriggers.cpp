// The event triggers that start or stop effects of the current location while the
// player is there.
#include "Game/core/gamestate.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/sceneambient/placements.h"
#include "Game/sceneambient/sceneambienteffects.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rect.h"
#include "Strevan/Resources/imageinfo.h"

#include <algorithm>

namespace {

// The beams that shine in at the willow once its vines are gone. Entry i is set up in lightBeams
// slot i and shown at willowBeamDepths[i], so both tables and beamCount must keep the same length
// and order.
const BeamShape willowBeams[] = {
    {24, 1, {150, -100, 0}, {690, -100, 0}, {180, 480, 0}, {980, 390, 0}, 0.2f, 0.8f, 0xFFC7BEFF},
    {9, 1, {260, -40, 0}, {320, -40, 0}, {490, 740, 0}, {630, 730, 0}, 0.2f, 0.5f, 0xFF8A8EED},
    {9, 1, {360, -100, 0}, {440, -100, 0}, {615, 460, 0}, {735, 400, 0}, 0.2f, 0.6f, 0xFF83A4DF},
};
constexpr float willowBeamDepths[] = {0, 100, 100};

struct EyeBlink {
    float x;
    float y;
    // In radians: the table converts from degrees, so 82 becomes about 1.43.
    float rotation;
    float scale;
};

constexpr EyeBlink caveEyeBlinks[] = {
    {758, 315, DegToRad(82), 1},
    {712, 340, DegToRad(15), 0.9f},
    {768, 258, DegToRad(-6), 1},
};

constexpr std::int32_t beamCount = 3;
constexpr std::int32_t eyeBlinkCount = 3;

} // namespace

// Each watcher returns at once unless its own location is current, then compares the story events
// with the state of its effect and acts on a mismatch. The pooled effects are addressed by fixed
// slot, so that a later call finds the one an earlier call started.
void SceneAmbientEffects::RunTriggers(float seconds)
{
    WatchCanopyEyes();
    WatchWillowBeams(seconds);
    WatchForgeLightMap();
    WatchAngelVines();
    WatchCaveEyeBlinks();
    WatchFoyerWebs();
    WatchDiningFire();
    WatchCourtyardMembrane(seconds);
    WatchUndercroftBats();
    WatchForestTree();
}

void SceneAmbientEffects::WatchCanopyEyes()
{
    if (!IsAt(u"game/nav/canopy"))
        return;
    GlowingEyes& eyes = *glowingEyes.elements[0];
    const bool meatDropped = EventSet(u"MysteryMeatDropped");
    // The eyes show until the meat is dropped. A player who arrives after the drop gets neither
    // branch, because the eyes are inactive and the event is set.
    if (!eyes.IsActive() && !meatDropped) {
        const Vector3 point{607, 443, 8000};
        eyes.Setup(&point, 0xFFC90D0D);
        Show(eyes, 0, mainEffects);
    } else if (eyes.IsActive() && meatDropped) {
        eyes.Stop();
    }
}

void SceneAmbientEffects::WatchWillowBeams(float seconds)
{
    if (!IsAt(u"game/nav/willow"))
        return;
    const bool vinesRemoved = EventSet(u"WillowVinesRemoved");
    float alpha = 1;
    // Slot 1 is the curtain that PlaceWillow sets up while the vines still hang.
    Distortion& willowVines = *distortions.elements[1];
    // An active curtain with the event set means the vines went while the player was here, so the
    // beams begin at 0 and fade in. On a later visit the curtain was not set up, alpha stays 1 and
    // the beams appear at full strength.
    if (willowVines.IsActive() && vinesRemoved) {
        willowVines.Stop();
        alpha = 0;
    }
    LightBeam& first = *lightBeams.elements[0];
    if (!first.IsActive() && vinesRemoved) {
        for (std::int32_t i = 0; i < beamCount; ++i) {
            LightBeam& beam = *lightBeams.elements[i];
            SetUpBeam(beam, willowBeams[i]);
            beam.SetAlpha(alpha);
            Show(beam, willowBeamDepths[i], mainEffects);
        }
    } else if (first.IsActive()) {
        // From 0 the beams take three seconds to reach full strength: a step of 0.3 seconds adds
        // 0.1. The first beam's alpha drives all three, which keeps them equal, and the clamp
        // holds them at 1 afterwards.
        const float grown = std::clamp(first.GetAlpha() + seconds / 3, 0.0f, 1.0f);
        for (std::int32_t i = 0; i < beamCount; ++i)
            lightBeams.elements[i]->SetAlpha(grown);
    }
}

// The light map is handed to the main manager, so it shows once the forge glows.
void SceneAmbientEffects::WatchForgeLightMap()
{
    if (!IsAt(u"game/nav/forge"))
        return;
    SceneFlicker& lightMap = *flickers.elements[3];
    // The active check keeps the same light map from being set up and added again on the next
    // call.
    if (!EventSet(u"BlacksmithPuzzleSolved") || lightMap.IsActive())
        return;
    lightMap.Setup("nav.lightmap", 0, 0, 1280, 768, SceneFlicker::lamp);
    mainEffects.Add(&lightMap);
}

void SceneAmbientEffects::WatchAngelVines()
{
    if (!IsAt(u"game/nav/townsquare"))
        return;
    Vines& angelVines = *vines.elements[0];
    // The vines grow only between two events, after the angel is restored and before they are
    // removed. Without the active check they would be set up afresh on each call.
    if (angelVines.IsActive() || !EventSet(u"FountainAngelRestored") || EventSet(u"AngelVinesRemoved"))
        return;
    SetUpVines(angelVines, {210, 200, 100, 120}, 0.5f, WideString(u"AngelVinesRemoved"),
               {{{246, 220, 0}, {208, 161, 0}, 10},
                {{278, 228, 0}, {312, 208, 0}, 8},
                {{248, 258, 0}, {190, 290, 0}, 10},
                {{281, 257, 0}, {259, 204, 0}, 10}});
    Show(angelVines, 5.5f, mainEffects);
}

void SceneAmbientEffects::WatchCaveEyeBlinks()
{
    if (!IsAt(u"game/nav/cave"))
        return;
    const bool freed = EventSet(u"CaveVarrokFreed");
    // Slot 0 speaks for all the blinks, since they are started and stopped together.
    const bool blinking = sceneAnimations.elements[0]->IsActive();
    if (freed && blinking) {
        for (std::int32_t i = 0; i < eyeBlinkCount; ++i)
            sceneAnimations.elements[i]->Stop();
    } else if (!freed && !blinking) {
        ImageInfo image;
        image.Set(FindTexture("nav.eyeblink"), 0, 0, 128, 32, 2, 1, 2);
        const Vector2 pause{2, 10};
        const Vector2 sweep{0.2f, 0.3f};
        for (std::int32_t i = 0; i < eyeBlinkCount; ++i) {
            const EyeBlink& blink = caveEyeBlinks[i];
            SceneAnimation& animation = *sceneAnimations.elements[i];
            animation.SetupSweep(&image, blink.x, blink.y, &pause, &sweep);
            animation.sprite.SetAnchor(0.5f, 0.5f);
            animation.sprite.SetRotation(blink.rotation);
            animation.sprite.SetScale(blink.scale, blink.scale);
            mainEffects.Add(&animation);
        }
    }
}

void SceneAmbientEffects::WatchFoyerWebs()
{
    if (!IsAt(u"game/nav/foyer") || !EventSet(u"FoyerWebBlast") || EventSet(u"FoyerWebDestroyed"))
        return;
    // Set before the blast starts, so that the next call returns above and the blast is started
    // once.
    GetGameState()->SetEvent(WideString(u"FoyerWebDestroyed"), true);
    const Vector3 point{640, 420, 0};
    foyerWebBlast.Start(&point, 2.1f, 0);
    Show(foyerWebBlast, 20, mainEffects);
}

void SceneAmbientEffects::WatchDiningFire()
{
    if (!IsAt(u"game/nav/diningroom"))
        return;
    Fireplace& fire = *fireplaces.elements[0];
    if (fire.IsActive() || !EventSet(u"DiningFireLit"))
        return;
    fire.Setup(185, 505, 130, 10, 1.2f, 80);
    Show(fire, 4, mainEffects);
}

void SceneAmbientEffects::WatchCourtyardMembrane(float seconds)
{
    if (!IsAt(u"game/nav/courtyard"))
        return;
    Distortion& membrane = *distortions.elements[0];
    const bool freed = EventSet(u"CourtyardVarrokFreed");
    if (!membrane.IsActive() && !freed) {
        const FRect rect{0, 0, 128, 256};
        membrane.SetupAuto(FindTexture("nav.membrane2"), rect, 1);
        membrane.SetPosition(1005, 358, 0);
        membrane.SetSpeed(0.2f);
        membrane.SetSpeedFactor(3);
        Show(membrane, 6, mainEffects);
    } else if (membrane.IsActive() && freed) {
        // The fade drops by 1 in 0.2 seconds: a step of 0.05 takes away 0.25, so a membrane at 1
        // is gone after about four such calls. Once stopped it matches neither branch, because the
        // event that freed the Varrok keeps it from being set up again.
        const float fade = membrane.GetFade() - seconds / 0.2f;
        if (fade <= 0)
            membrane.Stop();
        else
            membrane.SetFade(fade);
    }
}

void SceneAmbientEffects::WatchUndercroftBats()
{
    // A null pendingBats means that no flight is waiting, and it has to be tested before the
    // pointer is used below.
    if (!IsAt(u"game/nav/undercroft") || !pendingBats || !EventSet(u"KegSmash1"))
        return;
    FlyBats(*pendingBats, {496, 360, 18000}, {900, 150, 640}, {-5000, 5000, 0}, {0, -2000, 5000}, 30, 1.5f, 0.2f,
            pendingBats->GetDepth());
    pendingBats->alpha = 0.75f;
    // Dropping the pointer marks the flight as used. Otherwise the bats and their sound would
    // start over on each call for as long as KegSmash1 is set.
    pendingBats = nullptr;
    PlaySfx("sfx.bats", 0.2f);
}

void SceneAmbientEffects::WatchForestTree()
{
    if (!IsAt(u"bonus/nav/forestentrance"))
        return;
    // The same slot as the first cave eye blink; the location checks keep the two uses apart.
    SceneAnimation& tree = *sceneAnimations.elements[0];
    if (tree.IsActive() || !EventSet(u"ForestFogCleared"))
        return;
    ImageInfo image;
    image.Set(FindTexture("nav.tree_anim"), 0, 0, 256, 256, 2, 2, 1);
    const Vector2 pause{2, 5};
    tree.Setup(&image, 824, 190, &pause, 0.1f);
    backgroundEffects.Add(&tree);
}
