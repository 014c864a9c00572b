/*
 * Waits for a story flag, then lets two particle groups burst around one point for 0.9 seconds and
 * reports the reveal through a second flag. Setup has to prepare the shaders and the emitter
 * before Update can step through the states, which only move forward. Both groups share the
 * inherited emitter, and the inherited timer restarts at each change of state.
 */
#include "Game/setpieces/dinnerserved.h"

#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"

namespace {

constexpr const char16_t* served = u"DinnerServed";
constexpr const char16_t* revealed = u"DinnerRevealed";

} // namespace

void DinnerServed::Setup()
{
    Stop();
    // A dinner already served on entry leaves the piece stopped, with no shader or emitter
    // prepared.
    if (IsFlagSet(served)) {
        SetFlagOnce(revealed);
        return;
    }
    SetUpClouds();
    SetUpStars();
    emitter.Reset();
    emitter.SetShader(cloudGroup, &cloudShader);
    emitter.SetShader(starGroup, &starShader);
    state = stateWaiting;
    timer = 0;
}

void DinnerServed::SetUpClouds()
{
    ParticleShader0& s = cloudShader;
    StartPictureShader(s, "cloud4", additiveTinted, 1, 1.5f);
    // The box is centred on (580 + 120 / 2, 430 + 60 / 2) = (640, 460), the point SetUpStars also
    // uses for its box and its directions, so the two must move together.
    SetEmissionBox(s, 580, 430, 120, 60, true);
    s.SetAcceleration(0, 0, -80, 0);
    s.SetDrag(0, 1);
    SetScreenSpin(s, 0, twoPi, -0.4712389f, 0.4712389f);
    s.SetSize(0.7f, 0.9f);
    s.SetColors(0xFFA96012, 0xFFE330A2);
    s.SetPhase(0, 1);
    AddKeys(s, &ParticleShader0::AddSizeKey, {{0, 0.3f}, {0.2f, 0.5f}, {1, 1}});
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.2f, 0.7f}, {0.5f, 0.7f}, {1, 0}});
}

void DinnerServed::SetUpStars()
{
    ParticleShader0& s = starShader;
    StartPictureShader(s, "star11", additiveTinted, 1, 1.5f);
    SetEmissionBox(s, 565, 405, 150, 110, true);
    s.SetDirectionFromPoint(640, 460, 0, true);
    s.SetSpeed(40, 150);
    s.SetAcceleration(0, 0, 20, 100);
    SetScreenSpin(s, 0, twoPi, -0.9424779f, 0.9424779f);
    s.SetSize(0.3f, 0.8f);
    s.SetColors(0xFFFFE556, 0xFFFFCC83);
    AddKeys(s, &ParticleShader0::AddSizeKey, {{0, 0}, {0.1f, 0.8f}, {0.3f, 0.2f}, {1, 0}});
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 1}, {0.8f, 1}, {1, 0}});
}

void DinnerServed::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    if (state == stateWaiting && timer > 0 && IsFlagSet(served)) {
        const Vector2 cloudRate{25, 35}, starRate{40, 50}, delay{0, 0.01f};
        emitter.AddSource(cloudGroup, &cloudRate, &delay);
        emitter.AddSource(starGroup, &starRate, &delay);
        timer = 0;
        state = statePuff;
        PlaySfx("sfx.dinnerappears", 0);
    }
    // Clearing the sources ends the births but leaves the live particles, so the emitter goes on
    // updating in stateFading until its count reaches zero.
    if (state == statePuff && timer > 0.9f) {
        SetFlagOnce(revealed);
        emitter.ClearSources();
        timer = 0;
        state = stateFading;
    }
    if (state == stateFading && emitter.GetParticleCount() == 0) {
        Stop();
        return;
    }
    emitter.Update(seconds);
}
