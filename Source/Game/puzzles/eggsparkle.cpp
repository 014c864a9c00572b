/*
 * Runs the glow as two particle groups, slivers and stars, on one emitter. Start builds both
 * shaders, runs the emitter ahead and hides the groups. Update then moves a single clock that
 * drives the fade in and, after FadeOut, the fade out, which ends in Stop.
 */
#include "Game/puzzles/eggsparkle.h"

#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"

#include <algorithm>

namespace {

constexpr float preRunSeconds = 2;

void SetUpRisingShader(ParticleShader0& shader, const char* image, std::uint32_t colour, std::int32_t preset,
                       float lifeMin, float lifeMax)
{
    StartCentredShader(shader, image, preset, lifeMin, lifeMax);
    shader.SetDirectionAngle(pi / 2, pi / 2);
    SetScreenSpin(shader, pi / 2, pi / 2, 0, 0);
    shader.SetColors(colour, colour);
}

} // namespace

void EggSparkle::Start(std::uint32_t colour, float x, float y, float scale, float delay, std::int32_t preset)
{
    const float s = scale;
    SetUpRisingShader(slivers, "sliver", colour, preset, 1.8f, 2);
    // The box scales with the pedestal: at scale 1 it is 80 by 50 about x, and its middle lies 16
    // above y whatever the scale.
    SetEmissionBox(slivers, x - 40 * s, y - 25 * s - 16, 80 * s, 50 * s, false);
    slivers.SetSpeed(40 * s, 40 * s);
    slivers.SetSize(1, 1);
    AddKeys(slivers, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.3f, 0.5f}, {0.7f, 0.5f}, {1, 0}});

    SetUpRisingShader(stars, "star2", colour, preset, 2.8f, 3);
    SetEmissionBox(stars, x - 40 * s, y - 25 * s, 80 * s, 60 * s, false);
    stars.SetAcceleration(0, 0, -50 * s, -50 * s);
    stars.SetDrag(0, 0.5f);
    stars.SetSize(0.9f, 1);
    AddKeys(stars, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.2f, 0.8f}, {0.5f, 0.8f}, {1, 0}});

    emitter.Reset();
    emitter.SetShader(0, &slivers);
    emitter.SetShader(1, &stars);
    const Vector2 sliverRate{8, 9};
    const Vector2 starRate{12, 14};
    const Vector2 noDelay{0, 0};
    emitter.AddSource(0, &sliverRate, &noDelay);
    emitter.AddSource(1, &starRate, &noDelay);
    // Two seconds are run ahead so that the fade in uncovers a full glow instead of the first few
    // particles.
    emitter.Advance(preRunSeconds);
    emitter.SetGroupAlpha(0, 0);
    emitter.SetGroupAlpha(1, 0);
    // With a delay of 0.5 the clock starts at -0.5, so the fade begins after half a second and is
    // full at 0.9.
    clock = -delay;
    state = running;
}

void EggSparkle::FadeOut()
{
    state = fadingOut;
    clock = 0;
}

void EggSparkle::Render()
{
    if (IsActive())
        emitter.Render();
}

void EggSparkle::Update(float seconds)
{
    if (!IsActive())
        return;
    clock += seconds;
    if (state == running && clock > 0) {
        const float alpha = std::min(clock / fadeSeconds, 1.0f);
        emitter.SetGroupAlpha(0, alpha);
        emitter.SetGroupAlpha(1, alpha);
    }
    if (state == fadingOut && clock > 0) {
        // With no sources nothing new is born, while the living particles drift on under the
        // falling alpha.
        emitter.ClearSources();
        const float alpha = 1 - std::min(clock / fadeSeconds, 1.0f);
        emitter.SetGroupAlpha(0, alpha);
        emitter.SetGroupAlpha(1, alpha);
        if (clock >= fadeSeconds) {
            Stop();
            return;
        }
    }
    emitter.Update(seconds);
}

void EggSparkle::Stop()
{
    emitter.KillAll();
    clock = 0;
    state = -1;
}
