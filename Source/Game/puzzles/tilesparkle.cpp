/*
 * Shows a glow made of two particle groups that share one emitter, one timer and one state. Start
 * sets up both groups and runs them in hidden, Update fades them in, and Release cuts off new
 * particles and begins the fade-out. The effect ends itself through Stop when its last particle is
 * gone.
 */
#include "Game/puzzles/tilesparkle.h"

#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"

#include <algorithm>

namespace {

constexpr float fadeInSeconds = 0.2f;
constexpr float fadeOutSeconds = 1.5f;
constexpr float warmUpSeconds = 2;
constexpr std::uint32_t colourA = 0xFFFFEAB0;
constexpr std::uint32_t colourB = 0xFFFFF8B0;

} // namespace

void TileSparkle::SetGroupAlphas(float alpha)
{
    emitter.SetGroupAlpha(sliverGroup, alpha);
    emitter.SetGroupAlpha(starGroup, alpha);
}

void TileSparkle::Start(float x, float y, float scale, float delay)
{
    StartCentredGlow(sliverShader, "sliver", 1.8f, 2, 1, 1, colourA, colourB);
    sliverShader.SetEllipse(80 * scale, 50 * scale, false);
    sliverShader.SetCenter(x - 40 * scale, y - 25 * scale - 16, 0);
    sliverShader.SetDirectionAngle(pi / 2, pi / 2);
    sliverShader.SetSpeed(40 * scale, 40 * scale);
    sliverShader.SetStartRotation(0, 0, 0, 0, pi / 2, pi / 2);
    AddKeys(sliverShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.3f, 0.5f}, {0.7f, 0.5f}, {1, 0}});

    StartCentredGlow(starShader, "star2", 2.8f, 3, 0.9f, 1, colourA, colourB);
    starShader.SetEllipse(80 * scale, 60 * scale, false);
    starShader.SetCenter(x - 40 * scale, y - 25 * scale, 0);
    starShader.SetDirectionAngle(pi / 2, pi / 2);
    starShader.SetAcceleration(0, 0, -50 * scale, -50 * scale);
    starShader.SetDrag(0, 0.5f);
    starShader.SetStartRotation(0, 0, 0, 0, pi / 2, pi / 2);
    AddKeys(starShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.2f, 0.8f}, {0.5f, 0.8f}, {1, 0}});

    emitter.Reset();
    emitter.SetShader(sliverGroup, &sliverShader);
    emitter.SetShader(starGroup, &starShader);
    SetGroupAlphas(0);
    const Vector2 noDelay{0, 0};
    const Vector2 sliverRate{8, 9};
    const Vector2 starRate{12, 14};
    emitter.AddSource(sliverGroup, &sliverRate, &noDelay);
    emitter.AddSource(starGroup, &starRate, &noDelay);
    // Runs the emitter ahead while the alphas are 0, so the glow is already full of particles when
    // it fades in.
    emitter.Advance(warmUpSeconds);
    // The timer counts up to 0 before the fade starts. A delay of -0.1 starts it at 0.1 instead,
    // already halfway through the 0.2 second fade-in.
    timer = -delay;
    state = glowing;
}

void TileSparkle::Release(float delay)
{
    // Only a glowing effect can be released, so a repeated call does not restart the fade.
    if (state != glowing)
        return;
    state = fading;
    timer = -delay;
    emitter.ClearSources();
}

void TileSparkle::Render()
{
    if (IsActive())
        emitter.Render();
}

void TileSparkle::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    if (state == glowing && timer > 0)
        SetGroupAlphas(std::min(timer / fadeInSeconds, 1.0f));
    if (state == fading && timer > 0) {
        emitter.ClearSources();
        SetGroupAlphas(std::max(1 - timer / fadeOutSeconds, 0.0f));
        // The particle count decides the end, not the alpha: the glow reaches 0 after 1.5 seconds
        // but stays active until the remaining particles have died.
        if (emitter.GetParticleCount() == 0) {
            Stop();
            return;
        }
    }
    emitter.Update(seconds);
}

void TileSparkle::Stop()
{
    emitter.KillAll();
    timer = 0;
    state = -1;
}
