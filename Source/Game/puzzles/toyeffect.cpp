/*
 * Emits two groups of particles about one point for 0.9 s, then waits for the last of them to go.
 * Start fills both shaders and sets the timer to minus the delay; Update walks waiting, emitting
 * and draining on that one timer and has to run each frame, as it also moves the particles on.
 */
#include "Game/puzzles/toyeffect.h"

#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"

namespace {

constexpr float emitSeconds = 0.9f;

} // namespace

void ToyEffect::Start(float x, float y, float delay)
{
    StartPictureShader(clouds, "cloud4", additiveTinted, 1, 1.5f);
    // Both boxes are centred on (x, y): half of 190 by 60 is taken off here, half of 150 by 110
    // for the stars.
    SetEmissionBox(clouds, x - 95, y - 30, 190, 60, true);
    SetScreenSpin(clouds, 0, twoPi, -0.4712389f, 0.4712389f);
    clouds.SetColors(0xff009989, 0xff966300);
    clouds.SetPhase(0, 1);
    AddKeys(clouds, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.7f}, {0.5f, 0.7f}, {1, 0}});
    AddKeys(clouds, &ParticleShader0::AddSizeKey, {{0, 0.2f}, {0.2f, 0.5f}, {1, 1}});

    StartPictureShader(stars, "star11", additiveTinted, 1, 1.5f);
    SetEmissionBox(stars, x - 75, y - 55, 150, 110, true);
    SetScreenSpin(stars, 0, twoPi, -0.9424779f, 0.9424779f);
    stars.SetSpeed(40, 150);
    stars.SetDirectionFromPoint(x, y, 0, true);
    stars.SetAcceleration(0, 0, 20, 100);
    stars.SetColors(0xffffe556, 0xffffcc83);
    AddKeys(stars, &ParticleShader0::AddAlphaKey, {{0, 1}, {0.8f, 1}, {1, 0}});
    AddKeys(stars, &ParticleShader0::AddSizeKey, {{0, 0}, {0.1f, 0.8f}, {0.3f, 0.2f}, {1, 0}});

    emitter.Reset();
    emitter.SetShader(cloudGroup, &clouds);
    emitter.SetShader(starGroup, &stars);
    state = waiting;
    timer = -delay;
}

void ToyEffect::Render()
{
    if (IsActive())
        emitter.Render();
}

void ToyEffect::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    // With a delay of 0.5 the timer starts at -0.5, so the sources appear in the first update that
    // lifts it above zero.
    if (state == waiting && timer > 0) {
        const Vector2 cloudRate{25, 35};
        const Vector2 starRate{40, 50};
        const Vector2 delay{0, 0.01f};
        emitter.AddSource(cloudGroup, &cloudRate, &delay);
        emitter.AddSource(starGroup, &starRate, &delay);
        timer = 0;
        state = emitting;
    }
    if (state == emitting && timer > emitSeconds) {
        emitter.ClearSources();
        timer = 0;
        state = draining;
    }
    if (state == draining && emitter.GetParticleCount() == 0)
        Stop();
    emitter.Update(seconds);
}

void ToyEffect::Stop()
{
    state = -1;
    timer = 0;
}
