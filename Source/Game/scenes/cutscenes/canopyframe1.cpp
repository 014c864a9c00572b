/*
 * Builds two flame shaders on one emitter at load and stays hidden until its start is reached.
 * That step queues all the flames at once with growing delays and sets the timer negative, so the
 * enchantress fades in as the last flames come due. The camera follows local time alone.
 */
#include "Game/scenes/cutscenes/canopyframe1.h"

#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"

#include <algorithm>
#include <cmath>

namespace {

// The settings both flame shaders share.
void SetUpFlame(ParticleShader0& shader, const char* image)
{
    SetShaderImage(shader, image);
    shader.SetPivot(0.5f, 0.5f);
    shader.SetBlend(0, tintedBlend);
    // StartFlames replaces this centre and rectangle on each pass, before it adds particles.
    shader.SetCenter(-32, -8, 0);
    shader.SetRectangle(128, 16, true);
    shader.SetDirectionAngle(-pi, -pi);
    shader.SetSpeed(10, 30);
    shader.SetDrag(0, 1);
    shader.SetStartRotation(-0.471239f, 0.471239f, 0, 0, 0, twoPi);
    AddKeys(shader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 1}, {0.5f, 1}, {1, 0}});
    AddEasedSizeKeys(shader, 10, 0.2f, 0.8f, 6);
}

} // namespace

void CanopyFrame1::Load(float newStart, float newEnd)
{
    ICutsceneFrame::Load(newStart, newEnd);
    AddSprite("cs.canopy.panel1", 5, backLayers, 0).alpha0 = 1;
    // The pointer is held past the next AddSprite, so adding sprites must not move stored ones.
    enchantress = &AddSprite("cs.canopy.enchantress1", 3, backLayers, 2);
    enchantress->position.Set(333, 199, 0);
    FrameSprite& prince = AddSprite("cs.canopy.prince1", 3, backLayers, 2);
    prince.position.Set(843, 179, 0);
    prince.alpha0 = 1;

    SetUpFlame(flamesA, "fire6");
    flamesA.SetLife(2.3f, 3.6f);
    const Vector2 depthsA{0, 10};
    flamesA.SetDepthRange(&depthsA);
    flamesA.SetAcceleration(-90, -30, -20, -10);
    flamesA.SetRotationSpeed(0, 0, 0, 0, -0.314159f, 0.314159f);
    flamesA.SetSize(3, 4);
    flamesA.SetColors(0xFF000000, 0xFF120E18);

    SetUpFlame(flamesB, "fire7");
    flamesB.SetLife(1.8f, 2.6f);
    const Vector2 depthsB{0, 12};
    flamesB.SetDepthRange(&depthsB);
    flamesB.SetAcceleration(-30, 0, -10, 0);
    flamesB.SetSize(1.5f, 2);
    flamesB.SetColors(0xFF220C10, 0xFF24092A);

    flames.Reset();
    flames.SetDepthSort(true);
    flames.SetShader(0, &flamesA);
    flames.SetShader(1, &flamesB);
    flames.SetDepth(4);
    backLayers.Add(&flames);
    MarkLoaded();
    SetVisible(false);
}

void CanopyFrame1::StartFlames()
{
    for (std::int32_t i = 0; i < burstCount; ++i) {
        // Both shaders are re-aimed before each pass adds its particles: x runs from 294 to 564
        // and the delay from 2 to 2.6.
        const float f = static_cast<float>(i) / (burstCount - 1);
        const float height = EaseOut(f) * 418 + 32;
        for (ParticleShader0* shader : {&flamesA, &flamesB}) {
            shader->SetCenter(294 + 270 * f, 234, 0);
            shader->SetRectangle(32, height, true);
        }
        const float delay = 2 + 0.6f * f;
        flames.AddParticle(0, delay);
        if (i % 2 == 0)
            flames.AddParticle(1, delay);
    }
}

void CanopyFrame1::MoveCamera(float t)
{
    // At t = 1.5, zoom is 1.7 and e is 0.5, but squaring e leaves the centre only a quarter of the
    // way.
    const float k = Clamped01(t / 3);
    const float c = std::cos(k * pi);
    const float e = 0.5f - 0.5f * c;
    zoomCentre.Set(912 + e * e * (ScreenWidth() / 2 - 912), 278 + e * e * (ScreenHeight() / 2 - 278),
                   0);
    zoom = 1.7f + 0.5f * c;
    zoomWeight = 1;
    if (t > 3) {
        // Carries on from the 1.2 reached at t = 3, so the zoom does not jump; this stage needs a
        // frame longer than three seconds.
        const float k2 = Clamped01((t - 3) / (end - start - 3));
        zoom = 1.2f - EaseInOut(k2) * 0.2f;
    }
}

void CanopyFrame1::Update(float seconds)
{
    const float t = LocalTime();
    timer += seconds;
    if (StartReached()) {
        PlaySfx("sfx.ambience", 2.5f);
        Activate(1.75f, 610, 330);
        timer = -enchantressDelay;
        SetVisible(true);
        StartFlames();
    }
    // The timer also counts up before the start, hence the state test; from -2.6 it climbs past
    // zero, and she is opaque at 0.5.
    if (state == 1 && timer > 0)
        enchantress->alpha0 = std::min(timer * 2, 1.0f);
    MoveCamera(t);
    StopAfterEnd();
    flames.Update(seconds);
    CommitSprites();
}
