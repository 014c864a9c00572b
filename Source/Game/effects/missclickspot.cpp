/*
 * Draws a small cross from two particle groups, one per stroke. Start sets both shaders up around
 * the point and queues the particles, and Update stops the effect once the emitter is empty.
 */
#include "Game/effects/missclickspot.h"

#include "Game/effects/effecthelpers.h"

namespace {

constexpr float markSize = 3;
constexpr float strokeSpeed = 12.8571f;

void SetUpSlash(ParticleShader0& slash, float angle, float x, float y)
{
    StartCentredShader(slash, "hint_slash", tintedBlend, 0.6f, 0.8f);
    slash.SetBlend(1, additiveTinted);
    slash.SetRectangle(markSize, markSize, true);
    // Moves the square back by half its size to centre it: x = 100 gives 98.5 to 101.5.
    slash.SetCenter(x - markSize / 2, y - markSize / 2, 0);
    slash.SetStartRotation(0, 0, 0, 0, angle, angle);
    slash.SetDirectionAngle(angle, angle);
    // Speeds of both signs along one fixed angle send particles out both ways, so a single
    // direction makes a whole stroke.
    slash.SetSpeed(-strokeSpeed, strokeSpeed);
    slash.SetAttractToStart(-70, 0);
    slash.SetColors(0xFF6C2AF3, 0xFFFF9358);
    for (const float t : {0.0f, 0.1f, 0.7f, 1.0f})
        slash.AddAlphaKey(t, 0.7f);
    AddKeys(slash, &ParticleShader0::AddGlowKey, {{0, 0.3f}, {1, 0.3f}});
    AddKeys(slash, &ParticleShader0::AddSizeKey, {{0, 0}, {0.2f, 0.11f}, {0.6f, 0.11f}, {1, 0}});
}

} // namespace

MissClickSpot::MissClickSpot()
{
    for (std::int32_t k = 0; k < strokeCount; ++k)
        emitter.SetShader(k, &slashes[k]);
}

void MissClickSpot::Start(float x, float y, float delay)
{
    state = 0;
    clock = 0;
    emitter.Reset();
    for (std::int32_t k = 0; k < strokeCount; ++k)
        SetUpSlash(slashes[k], strokeAngles[k], x, y);
    // Both strokes get a particle at each of the delays 0 to 0.04, so they grow together.
    for (std::int32_t i = 0; i < particlesPerStroke; ++i)
        for (std::int32_t k = 0; k < strokeCount; ++k)
            emitter.AddParticle(k, delay + static_cast<float>(i) * 0.01f);
}

void MissClickSpot::Update(float seconds)
{
    if (state < 0)
        return;
    clock += seconds;
    emitter.Update(seconds);
    if (emitter.GetParticleCount() == 0)
        Stop();
}

void MissClickSpot::Stop()
{
    state = -1;
    clock = 0;
    emitter.KillAll();
}

void MissClickSpot::Render()
{
    if (state >= 0)
        emitter.Render();
}
