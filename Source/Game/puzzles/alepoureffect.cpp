/*
 * Runs a distorted stream picture and a two-group particle emitter from one timer and state. Start
 * builds both and enters the fade-in; Update moves through fade-in, pouring and fade-out and steps
 * both parts; Render draws them while the state is not negative. The fade reaches the stream and
 * the splash but not the foam, which is why foam goes on after the pour has ended, until Stop.
 */
#include "Game/puzzles/alepoureffect.h"

#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Resources/imageinfo.h"

#include <algorithm>

namespace {

constexpr float streamFade = 0.8f;
constexpr float splashAlpha = 0.4f;
constexpr std::int32_t splashGroup = 0;
constexpr std::int32_t foamGroup = 1;

void SetUpSplash(ParticleShader0& shader)
{
    ImageInfo frames;
    frames.Set(FindTexture("puzzle.ale_anim"), 0, 0, 64, 64, 7, 4, 3);
    shader.SetImageInfo(&frames);
    shader.SetBlend(1, additiveBlend);
    shader.SetLife(0.46f, 0.54f);
    shader.SetCenter(664, 442, 0);
    shader.SetRectangle(26, 1, true);
    shader.SetDirectionAngle(-0.55f * pi, -0.55f * pi);
    shader.SetSpeed(300, 300);
    shader.SetPhase(0, 1);
    shader.ClearCurves();
    AddKeys(shader, &ParticleShader0::AddAlphaKey, {{0, 1}, {1, 1}});
    // The glow is absent for the first 15% of a particle's life, holds 0.8 between 30% and 35%,
    // and is gone by 55%.
    AddKeys(shader, &ParticleShader0::AddGlowKey, {{0, 0}, {0.15f, 0}, {0.3f, 0.8f}, {0.35f, 0.8f}, {0.55f, 0}, {1, 0}});
}

void SetUpFoam(ParticleShader0& shader)
{
    StartPictureShader(shader, "cloud6", additiveTinted, 2.2f, 3.4f);
    shader.SetCenter(632, 550, 1);
    shader.SetRectangle(68, 12, true);
    shader.SetDirectionAngle(pi / 2, pi / 2);
    shader.SetSpeed(30, 50);
    shader.SetDrag(0, 0.5f);
    SetScreenSpin(shader, 0, twoPi, -0.15f * pi, 0.15f * pi);
    shader.SetColors(0xffb89676, 0xffc8a155);
    AddKeys(shader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.2f, 0.2f}, {0.5f, 0.2f}, {1, 0}});
    AddKeys(shader, &ParticleShader0::AddSizeKey, {{0, 0.3f}, {1, 0.7f}});
}

} // namespace

void AlePourEffect::Start()
{
    const FRect rect{0, 0, 64, 128};
    stream.SetupAuto(FindTexture("puzzle.ale"), rect, Distortion::typeWater);
    stream.SetSpeedFactor(4);
    stream.SetSpeed(2);
    stream.SetPosition(638, 442, 0);

    SetUpSplash(splash);
    SetUpFoam(foam);
    emitter.Reset();
    emitter.SetShader(splashGroup, &splash);
    emitter.SetShader(foamGroup, &foam);
    emitter.SetDepthSort(true);
    const Vector2 delay{0, 0.02f};
    const Vector2 splashRate{70, 80};
    const Vector2 foamRate{4, 5};
    emitter.AddSource(splashGroup, &splashRate, &delay);
    emitter.AddSource(foamGroup, &foamRate, &delay);
    // Without this the stream and splash could show at a leftover strength before the first
    // Update.
    SetFade(0);
    state = 0;
    timer = 0;
}

void AlePourEffect::SetFade(float fade)
{
    stream.SetFade(streamFade * fade);
    emitter.SetGroupAlpha(splashGroup, splashAlpha * fade);
}

void AlePourEffect::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    if (state == 0 && timer > 0) {
        SetFade(std::min(timer / fadeInSeconds, 1.0f));
        if (timer >= fadeInSeconds) {
            state = 1;
            // The pour is timed by starting below zero: the timer climbs from -4 to 0 while
            // neither branch acts and the fade stays at 1. Past zero the same timer measures the
            // fade-out, so the three phases last about 0.3 + 4 + 0.2 = 4.5 seconds.
            timer = -runSeconds;
        }
    } else if (state == 1 && timer > 0) {
        SetFade(1 - std::min(timer / fadeOutSeconds, 1.0f));
        if (timer >= fadeOutSeconds) {
            // State 2 still counts as active, so the emitter keeps being updated and drawn.
            state = 2;
            timer = 0;
        }
    }
    stream.Update(seconds);
    emitter.Update(seconds);
}

void AlePourEffect::Render()
{
    if (!IsActive())
        return;
    stream.Render();
    emitter.Render();
}

void AlePourEffect::Stop()
{
    state = -1;
    timer = 0;
}
