/*
 * Plays a one-shot burst of two particle groups, sparks and a sound after a delay. Start
 * configures the sparks, shaders and emitter but leaves the emitting to Burst; Update counts the
 * timer up from minus the delay and calls Burst once it passes 0. From the next frame on, an empty
 * emitter ends the effect through Stop, and the sparks are no longer drawn either.
 */
#include "Game/ambient/spiderpop.h"

#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"

namespace {

constexpr const char* popSound = "sfx.spiderlingpop";

// Born in a square of side 2g around the point, up to 20 deep.
void PlaceAround(ParticleShader0& shader, const Vector3& p, float g)
{
    shader.SetCenter(p.x - g, p.y - g, p.z);
    shader.SetRectangle(2 * g, 2 * g, true);
    const Vector2 depth{0, 20};
    shader.SetDepthRange(&depth);
}

} // namespace

void SpiderPop::Stop()
{
    state = -1;
    timer = 0;
}

void SpiderPop::Start(const Vector3& position, float scale, bool showBits, float delay)
{
    Stop();
    const Vector3 direction{1, 0, 0};
    const Vector3 axis{0, 0, -1};
    sparks.Start(&position, &direction, &axis, twoPi, DegToRad(9));
    sparks.SetAlpha(1);
    sparks.SetScale(scale);
    const Vector3 gravity{0, 400, 0};
    sparks.SetGravity(&gravity);

    const float g = 70 * scale;
    StartShaderAfresh(clouds, tintedBlend, 1.4f, 2.6f);
    SetGridImage(clouds, FindTexture("clouds"), 256, 256, 6, 4, 2);
    clouds.SetPivot(0.5f, 0.5f);
    PlaceAround(clouds, position, g);
    clouds.SetStartRotation(0, 0, 0, 0, 0, twoPi);
    clouds.SetRotationSpeed(0, 0, 0, 0, -0.31415927f, 0.31415927f);
    clouds.SetColors(0xFF869695, 0xFF343839);
    clouds.SetSize(scale, scale);
    AddKeys(clouds, &ParticleShader0::AddAlphaKey, {{0, 0.1f}, {0.1f, 0.5f}, {0.5f, 0.5f}, {1, 0}});
    AddKeys(clouds, &ParticleShader0::AddSizeKey, {{0, 0}, {0.01f, 0.3f}, {1, 0.6f}});

    StartShaderAfresh(bits, alphaBlend, 1.6f, 2.4f);
    SetRandomFrames(bits, "spiderling_bits", 64, 12, 4, 3);
    bits.SetPivot(0.5f, 0.5f);
    PlaceAround(bits, position, g);
    bits.SetStartRotation(0, 0, 0, 0, 0, twoPi);
    bits.SetRotationSpeed(0, 0, 0, 0, -1.2566371f, 1.2566371f);
    // The source point has a z 10 lower than the nearest birth depth, so no bit is born on it and
    // each has a direction away from it.
    bits.SetDirectionFromPoint(position.x, position.y, position.z - 10, true);
    bits.SetSpeed(50, 500);
    bits.SetAcceleration(0, 0, 300, 1200);
    bits.SetSize(0.8f * scale, 1.1f * scale);
    // Hidden bits are still emitted, so the emitter empties, and the effect ends, just as with
    // visible ones.
    if (showBits)
        AddKeys(bits, &ParticleShader0::AddAlphaKey, {{0, 0.5f}, {0.02f, 1}, {0.7f, 1}, {1, 0}});
    else
        AddKeys(bits, &ParticleShader0::AddAlphaKey, {{0, 0}, {1, 0}});

    emitter.Reset();
    emitter.SetDepthSort(true);
    // Burst addresses the groups by these same numbers, 0 and 1.
    emitter.SetShader(0, &clouds);
    emitter.SetShader(1, &bits);
    timer = -delay;
    state = 0;
}

void SpiderPop::Burst()
{
    const float count[2] = {10, 16};
    const float spacing[2] = {0.03f, 0.09f};
    const float life[2] = {1.6f, 2.2f};
    const float speed[2] = {180, 800};
    sparks.Emit(count, spacing, life, speed);
    // The second values rise evenly from 0; the last cloud gets 29 * 0.07 / 30, about 0.068.
    for (std::int32_t i = 0; i < cloudCount; ++i)
        emitter.AddParticle(0, static_cast<float>(i) * 0.07f / cloudCount);
    for (std::int32_t j = 0; j < bitCount; ++j)
        emitter.AddParticle(1, static_cast<float>(j) * 0.12f / bitCount);
    timer = 0;
    state = 1;
    // Several pops within the guard time share one sound.
    if (CountPlayingSample(popSound, soundGuard) == 0)
        PlaySfx(popSound, 0);
}

void SpiderPop::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    // Strictly above 0, so without a delay the burst comes on the first update that brings time.
    if (state == 0 && timer > 0) {
        Burst();
    } else if (state == 1 && timer > 0 && emitter.GetParticleCount() == 0) {
        Stop();
        return;
    }
    emitter.Update(seconds);
    sparks.Update(seconds);
}

void SpiderPop::Render()
{
    if (!IsActive())
        return;
    sparks.Render();
    emitter.Render();
}
