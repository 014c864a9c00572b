/*
 * Turns elapsed time into motes through a time balance: Update adds seconds to carry, Emit spends
 * them at the current rate and keeps the remainder. The first Update after Setup also simulates
 * the warm-up in small steps before it goes on as usual. UpdateFlicker changes only the group's
 * alpha, alternating calm spells with episodes whose values StartCalm draws in advance.
 */
#include "Game/ambient/lampglow.h"

#include "Game/ambient/ambientparticles.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"

#include <cmath>

namespace {


} // namespace

void LampGlow::Setup(float x, float y, float diameter, float newAlpha, float newSize, std::int32_t count,
                     std::uint32_t colour)
{
    size = newSize;
    alpha = newAlpha;
    StartPictureShader(glow, "lampglow", additiveTinted, 2.4f, 3.6f);
    glow.SetEllipse(diameter, diameter, true);
    glow.SetCenter(-diameter / 2, -diameter / 2, 0);
    glow.SetAlignToMotion(false);
    glow.SetDirectionAngle(0, twoPi);
    glow.SetSpeed(diameter * 0.2f, diameter * 0.4f);
    glow.SetDrag(0, 0.3f);
    glow.SetSize(size, size);
    AddKeys(glow, &ParticleShader0::AddAlphaKey,
            {{0, 0}, {0.4f, 0.5f * alpha}, {0.5f, 0.4f * alpha}, {0.6f, 0.5f * alpha}, {1, 0}});
    AddKeys(glow, &ParticleShader0::AddGlowKey, {{0, 0.2f}, {0.5f, 0}, {1, 0}});
    AddColourKeys(glow, {{0, colour}, {1, colour}});

    emitter.Reset();
    emitter.SetShader(glowGroup, &glow);
    emitter.SetGroupOffset(glowGroup, x, y, 0);

    state = 0;
    clock = 0;
    phase = 2 * globalRng.NextFloat();
    carry = 0;
    rate = static_cast<float>(count) / 3;
    StartCalm();
}

// Draws 4 to 14 s of calm and the next episode: 14 to 20 turns at 7 to 10 turns a second, which
// last 1.4 to about 2.9 s.
void LampGlow::StartCalm()
{
    flickerTimer = -(4 + 10 * globalRng.NextFloat());
    flickerSpeed = 14 * pi + 6 * pi * globalRng.NextFloat();
    flickerAngle = 0;
    flickerCount = 14 + static_cast<std::int32_t>(globalRng.NextUInt32() % 7);
}

float LampGlow::EpisodeSeconds() const { return twoPi * static_cast<float>(flickerCount) / flickerSpeed; }

void LampGlow::Emit(float seconds)
{
    // The sines, with periods of 0.8 s and 3.3 s, keep the rate between 0.72 and 1.1 times its
    // base.
    const float effectiveRate =
        rate * (1 + 0.1f * std::sin(2.5f * pi * phase)) * (0.9f + 0.1f * std::sin(0.6f * pi * phase));
    if (!(effectiveRate > 0))
        return; // nothing owed; the carry waits
    const auto n = static_cast<std::int32_t>(carry * effectiveRate);
    // At a rate of 9, a carry of 0.25 s owes 2.25 motes: 2 are added and about 0.028 s stays for
    // the next call.
    carry -= static_cast<float>(n) / effectiveRate;
    for (std::int32_t i = 0; i < n; ++i)
        emitter.AddParticle(glowGroup, static_cast<float>(i) * seconds / static_cast<float>(n));
}

void LampGlow::Update(float seconds)
{
    if (state < 0)
        return;
    phase += seconds;
    clock += seconds;
    carry += seconds;
    Emit(seconds);
    while (state == 0) {
        if (clock >= warmUpSeconds) {
            state = 1;
            clock = 0;
            break;
        }
        clock += warmUpStep;
        carry += warmUpStep;
        phase += warmUpStep;
        emitter.Advance(warmUpStep);
        Emit(seconds);
    }
    UpdateFlicker(seconds);
    emitter.Update(seconds);
}

void LampGlow::UpdateFlicker(float seconds)
{
    flickerTimer += seconds;
    if (flickerTimer <= 0) {
        emitter.SetGroupAlpha(glowGroup, alpha);
        return;
    }
    const float episode = EpisodeSeconds();
    flickerAngle += flickerSpeed * seconds;
    // The dip is a half sine that reaches 30% in mid-episode. An episode holds a whole number of
    // ripples, so both terms end near zero and the alpha returns without a visible jump.
    emitter.SetGroupAlpha(glowGroup,
                          alpha * (1 - 0.3f * std::sin(pi * flickerTimer / episode) + 0.06f * std::sin(flickerAngle)));
    if (flickerTimer >= episode)
        StartCalm();
}

void LampGlow::Render()
{
    if (state >= 0)
        emitter.Render();
}

void LampGlow::Stop()
{
    state = -1;
    clock = 0;
}
