/*
 * Prepares and fires one twinkling star. Start rewrites both shaders for the given place, size and
 * life, resets the emitter, binds each shader to its group and adds a single delayed particle.
 * From then on the emitter does the work, and its particle count tells whether the sparkle is
 * still active.
 */
#include "Game/effects/actionsparkle.h"

#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"

namespace {


} // namespace

void ActionSparkle::Start(float x, float y, float size, float life, float delay)
{
    SetUpStar(x, y, size, life);
    SetUpFlare(size);
    emitter.Reset();
    emitter.SetShader(starGroup, &starShader);
    emitter.SetShader(flareGroup, &flareShader);
    emitter.AddParticle(starGroup, delay);
}

void ActionSparkle::SetUpStar(float x, float y, float size, float life)
{
    ParticleShader0& star = starShader;
    // The life is passed as both ends of the range, so the star gets exactly that life, without a
    // random spread.
    StartCentredShader(star, "star11", additiveTinted, life, life);
    star.SetBlend(1, additiveTinted);
    star.SetCenter(x, y, 0);
    star.SetRectangle(1, 1, true);
    star.SetDirectionAngle(pi / 2, pi / 2);
    star.SetSpeed(0, 0);
    star.SetDrag(0, 1);
    SetScreenSpin(star, 0, twoPi, -0.9424778f, -0.6283185f);
    star.SetSize(size, size);
    AddKeys(star, &ParticleShader0::AddAlphaKey, {{0, 0.5f}, {0.9f, 0.5f}, {1, 0}});
    AddKeys(star, &ParticleShader0::AddGlowKey, {{0, 0.2f}, {0.3f, 0.2f}, {0.5f, 0.9f}, {0.7f, 0.2f}, {1, 0.2f}});
    // The glow has a period of its own, much shorter than the lives ActionHL passes (1.7 and 2.2),
    // so the star twinkles repeatedly.
    star.SetGlowCurvePeriod(0.11f);
    AddColourKeys(star, {{0, 0xFFFFE6D0}, {1, 0xFFFFE6D0}});
    AddKeys(star, &ParticleShader0::AddSizeKey,
            {{0, 0}, {0.1f, 0.1f}, {0.2f, 0.4f}, {0.21f, 0.5f}, {0.24f, 0.4f}, {1, 0}});
}

void ActionSparkle::SetUpFlare(float size)
{
    ParticleShader0& flare = flareShader;
    StartCentredShader(flare, "flare3", additiveTinted, 0.7f, 0.9f);
    flare.SetBlend(1, additiveTinted);
    flare.SetCenter(-4, -4, 0);
    flare.SetRectangle(8, 8, true);
    flare.SetDirectionAngle(-pi / 2, -pi / 2);
    flare.SetSpeed(8, 10);
    flare.SetSize(0.15f * size, 0.25f * size);
    SetScreenSpin(flare, 0, twoPi, -2.8274333f, 2.8274333f);
    flare.SetPhase(0, 0.5714286f);
    flare.SetAcceleration(0, 0, 15, 20);
    AddKeys(flare, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.2f, 0.4f}, {1, 0}});
    AddKeys(flare, &ParticleShader0::AddGlowKey, {{0, 0.3f}, {0.5f, 0}, {1, 0}});
    flare.SetGlowCurvePeriod(0.24f);
    flare.SetColors(0xFFFFF8C1, 0xFFFFF8C1);
}
