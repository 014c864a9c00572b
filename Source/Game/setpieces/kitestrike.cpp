/*
 * Strikes the kite with lightning once KiteShown is set, then sets KiteLightning, after which a
 * new Setup leaves the piece idle. Setup prepares the sprites, bolts and particle shaders; Update
 * fades the kite in, calls Strike after strikeDelay and burns the kite away. Strike starts the
 * sounds, bolts and particles in one call and staggers them by delays of their own, so the burning
 * state only has to fade the kite. The bolts' points are converted by the camera, which Setup must
 * have placed before.
 */
#include "Game/setpieces/kitestrike.h"

#include "Game/core/soundeffects.h"
#include "Game/effects/cameraview.h"
#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/layersinview.h"
#include "Game/setpieces/maskpixels.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"

#include <algorithm>
#include <cmath>

namespace {

// Screen position of the kite's sprite and also the offset of the mask's pixels, so particles are
// born on the picture.
constexpr float kiteX = 376, kiteY = 59;
constexpr std::uint32_t boltStart = 0xFF168DC4;
constexpr std::uint32_t boltEnd = 0xFF8CFBFF;
constexpr const char16_t* struck = u"KiteLightning";

// Born on a pixel of the kite, pivoted at the centre and turned at random.
void SetOnKite(ParticleShader0& s, const MaskPixels& kite, const char* image, std::int32_t blend, float lifeMin,
               float lifeMax, float sizeMin, float sizeMax, std::uint32_t colourA, std::uint32_t colourB)
{
    StartCentredShader(s, image, blend, lifeMin, lifeMax);
    kite.SpawnOn(s, kiteX, kiteY, 0);
    const Vector2 depthRange{0, 20};
    s.SetDepthRange(&depthRange);
    s.SetSize(sizeMin, sizeMax);
    s.SetColors(colourA, colourB);
}

} // namespace

void KiteStrike::Setup()
{
    Stop();
    if (IsFlagSet(struck))
        return;
    PlaceCameraOverScreen(camera, focalLength);
    kite.ResetDefaults();
    SetWholeImage(kite, FindTexture("nav.kite"));
    kite.SetBlend(1, additiveBlend);
    kite.SetAlpha(0, 0);
    kite.SetAlpha(1, 0);
    kite.SetPosition(kiteX, kiteY, 0);
    kiteString.ResetDefaults();
    SetWholeImage(kiteString, FindTexture("nav.kitestring"));
    kiteString.SetAnchor(0.5f, 0.5f);
    kiteString.SetAlpha(0, 0);
    mainBolt.Stop();
    bolts.Create(boltCount, 0);

    MaskPixels mask;
    // Without mask pixels the particles have nowhere to be born; returning here leaves the piece
    // idle, as the state is set only at the end.
    if (!mask.Collect("nav.mask.kite", kiteAlpha))
        return;
    SetOnKite(glowShader, mask, "flare4", additiveTinted, 1, 1, 0.9f, 1.4f, 0xFFD6FFFA, 0xFFFFE9BA);
    SetScreenSpin(glowShader, 0, twoPi, 0, 0);
    // The peak stays low because up to 20 of these overlap and additive light sums up.
    AddKeys(glowShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.22f}, {0.6f, 0.22f}, {1, 0}});

    ParticleShader0& spark = sparkShader;
    SetOnKite(spark, mask, "lava", additiveBlend, 3, 7, 0.1f, 0.4f, 0xFFA1D39D, 0xFF31872D);
    spark.SetDirectionAngle(0, twoPi);
    spark.SetSpeed(0, 60);
    spark.SetAcceleration(10, 50, 10, 20);
    spark.SetDrag(0, 1);
    SetScreenSpin(spark, 0, twoPi, -pi / 20, pi / 20);
    spark.SetOscillationY(2, 6, 0.3f * pi, pi / 2, 0, twoPi, 0, 0);
    AddKeys(spark, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.8f}, {0.6f, 0.8f}, {1, 0}});

    ParticleShader0& soot = sootShader;
    SetOnKite(soot, mask, "soot", tintedBlend, 2, 5, 0.6f, 0.9f, 0xFF252121, 0xFF000000);
    // The second pass carries the flash timed by the glow keys below: in a life of 2 s it is full
    // for 0.16 s and gone after 0.24 s.
    soot.SetBlend(1, additiveBlend);
    soot.SetDirectionAngle(0, twoPi);
    soot.SetSpeed(0, 40);
    soot.SetAcceleration(10, 20, 30, 50);
    soot.SetDrag(0, 1);
    SetScreenSpin(soot, 0, twoPi, -pi / 20, pi / 20);
    AddKeys(soot, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.8f}, {0.6f, 0.8f}, {1, 0}});
    // Each flake flashes at its birth.
    AddKeys(soot, &ParticleShader0::AddGlowKey, {{0, 1}, {0.08f, 1}, {0.12f, 0}, {1, 0}});

    emitter.Reset();
    emitter.SetDepthSort(true);
    emitter.SetShader(glowGroup, &glowShader);
    emitter.SetShader(sparkGroup, &sparkShader);
    emitter.SetShader(sootGroup, &sootShader);
    timer = 0;
    clock = 0;
    state = stateWaiting;
}

void KiteStrike::Update(float seconds)
{
    if (!IsActive())
        return;
    clock += seconds;
    timer += seconds;
    if (state == stateWaiting && timer > 0 && IsFlagSet(u"KiteShown")) {
        state = stateShowing;
        timer = 0;
    }
    if (state == stateShowing && timer > 0) {
        kite.SetAlpha(0, std::min(timer / 0.2f, 1.0f));
        kite.SetAlpha(1, 0);
        if (timer >= strikeDelay)
            Strike();
    }
    if (state == stateBurning && timer > 0) {
        const float f = std::min(timer / burnSeconds, 1.0f);
        kite.SetAlpha(0, 1 - f);
        // Three and a half waves between 1 and 0.4, starting at 1 and ending at 0.4.
        kite.SetAlpha(1, 0.7f + 0.3f * std::cos(7 * pi * f));
        if (timer >= burnSeconds) {
            timer = 0;
            state = stateDone;
            SetFlagOnce(struck);
        }
    }
    kite.Commit();
    emitter.Update(seconds);
    mainBolt.Update(seconds);
    for (std::int32_t i = 0; i < bolts.elements.count; ++i)
        bolts.elements[i]->Update(seconds);
}

void KiteStrike::Strike()
{
    PlaySfx("sfx.lightning1", 0);
    for (int i = 0; i < 3; ++i)
        PlaySfx("sfx.lightning3", 0);
    PlaySfx("sfx.lightning4", 0);
    timer = 0;
    state = stateBurning;
    StrikeString();
    StrikeKite();
    constexpr std::int32_t glows = 20, flakes = 40;
    for (std::int32_t i = 0; i < glows; ++i)
        emitter.AddParticle(glowGroup, static_cast<float>(i) * 0.3f / glows);
    for (std::int32_t i = 0; i < flakes; ++i) {
        // Sparks and soot share each delay, from 0.15 s to just under 0.17 s, so they come out in
        // pairs after the first glows.
        const float delay = 0.15f + static_cast<float>(i) * 0.02f / flakes;
        emitter.AddParticle(sparkGroup, delay);
        emitter.AddParticle(sootGroup, delay);
    }
}

// Three waves of lightning run down the string 0.2 s apart, thinning towards the ground.
void KiteStrike::StrikeString()
{
    // Seven points make six segments, so the count below has to follow any change here. The depth
    // falls from 60000 to 40000: the string comes nearer as it goes down.
    Vector3 points[] = {{470, 124, 60000}, {520, 206, 56000}, {544, 240, 52000}, {550, 294, 48000},
                        {528, 337, 44000}, {498, 363, 40000}, {514, 397, 40000}};
    for (Vector3& point : points)
        camera.UnprojectToWorld(point);
    constexpr std::int32_t segments = 6;
    for (std::int32_t wave = 0; wave < 3; ++wave) {
        const float k = static_cast<float>(wave);
        for (std::int32_t j = 0; j < segments; ++j) {
            Lightning* bolt = bolts.Acquire();
            // An empty pool ends the string's lightning early; three waves of six segments need 18
            // bolts.
            if (!bolt)
                return;
            bolt->Build(&points[j], &points[j + 1], boltStart, boltEnd, 0.3f, 1, 2, 0.2f * k + 0.15f, 0.2f * k, true);
            bolt->SetTransform(camera);
            // Linear from 140 at the top to 40 at the ground. Each segment ends at the width where
            // the next begins: 140 to 123.3, then 123.3 to 106.7.
            const auto width = [](std::int32_t i) { return 140 - 100 * static_cast<float>(i) / segments; };
            bolt->SetWidth(width(j), width(j + 1));
            bolt->SetFadeTimes(0.1f, 0.1f);
            bolt->SetFlareAlpha(0.75f);
        }
    }
}

// The main bolt from high above down to the kite.
void KiteStrike::StrikeKite()
{
    Vector3 sky{600, -32, 50000};
    camera.UnprojectToWorld(sky);
    // The same screen point as the top of the string but at half its depth, so the two meet on
    // screen.
    Vector3 kiteTop{470, 124, 30000};
    camera.UnprojectToWorld(kiteTop);
    mainBolt.Build(&sky, &kiteTop, boltStart, boltEnd, 0.2f, 2, 2, 0.8f, 0, true);
    mainBolt.SetWidth(200, 40);
    mainBolt.SetFlareAlpha(0.75f);
}

void KiteStrike::Render()
{
    if (!IsActive())
        return;
    kite.Render();
    emitter.Render();
    // The kite and its particles are placed in screen coordinates; only the bolts need the camera,
    // so they are drawn last, inside its view.
    BeginCameraView(camera, setPieceFarPlane);
    mainBolt.Render();
    for (std::int32_t i = 0; i < bolts.elements.count; ++i)
        bolts.elements[i]->Render();
    EndCameraView();
}
