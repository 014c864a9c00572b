/*
 * One carrier particle feeds both flame groups, and an attractor above the base line, shared by
 * the two, makes them lean together. Setup builds the shaders, hooks them to the emitter and runs
 * it ahead. Update then raises the group alphas, advances the particles and last moves the
 * attractor, so a new pull first acts in the following update.
 */
#include "Game/ambient/brazierflame.h"

#include "Game/ambient/ambientparticles.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"

#include <cmath>

namespace {

constexpr std::uint32_t flameColour = 0xFF002D54;
constexpr std::uint32_t tipColour = 0xFF007AA1;

} // namespace

void BrazierFlame::Setup(float x, float y, float newScale, float /*delay*/)
{
    scale = newScale;
    baseX = x;
    baseY = y;

    SetUpCarrier(carrier, 0, 0);
    carrier.AddChildEmitter(1, flamesPerSecond, flamesPerSecond, 0, 0, false);
    carrier.AddChildEmitter(2, flamesPerSecond, flamesPerSecond, 0, 0, false);
    SetUpFlame(flames[0], false);
    SetUpFlame(flames[1], true);

    emitter.Reset();
    emitter.SetShader(0, &carrier);
    emitter.SetShader(1, &flames[0]);
    emitter.SetShader(2, &flames[1]);
    emitter.SetGroupAlpha(1, 0);
    emitter.SetGroupAlpha(2, 0);
    emitter.AddParticle(0, 0);
    // Fills the fire with particles before it is first drawn. Both group alphas are still zero
    // here, so the fade-in reveals a grown flame and not its first sparks.
    emitter.Advance(preRunSeconds);

    state = 0;
    clock = 0;
    gustAngle = twoPi * globalRng.NextFloat();
    gustSpeed = twoPi;
    gustTimer = 0;
}

void BrazierFlame::SetUpFlame(ParticleShader0& flame, bool mirrored)
{
    const float s = scale;
    StartPictureShader(flame, "fire3", additiveTinted, 1.6f, 1.6f);
    flame.SetBlend(1, additiveTinted);
    flame.SetRectangle(4 * s, 1, true);
    // The line starts half its width left of baseX: at scale 10 it is 40 wide and begins at baseX
    // - 20.
    flame.SetCenter(baseX - 2 * s, baseY - 0.5f, 0);
    flame.SetAlignToMotion(false);
    flame.SetStartRotation(0, 0, 0, 0, pi / 2, pi / 2);
    flame.SetDirectionAngle(pi / 2, pi / 2);
    flame.SetRotationSpeed(0, 0, 0, 0, -pi / 10, pi / 10);
    flame.SetAcceleration(0, 0, -30 * s, -5 * s);
    flame.SetDragX(0, 4);
    flame.SetDragY(16, 10);
    flame.SetFlipX(mirrored);
    AddKeys(flame, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.09f, 1}, {0.7f, 1}, {1, 0}});
    AddKeys(flame, &ParticleShader0::AddGlowKey, {{0, 0.2f}, {0.6f, 0.2f}, {1, 0.2f}});
    AddColourKeys(flame, {{0, flameColour}, {0.7f, flameColour}, {1, tipColour}});
    AddKeys(flame, &ParticleShader0::AddSizeKey, {{0, 0.06f * s}, {0.25f, 0.04f * s}, {1, 0}});
}

void BrazierFlame::Update(float seconds)
{
    if (state < 0)
        return;
    // Group 1 holds the fade for both groups. A step of 0.05 s adds 0.25, so four such updates
    // reach full alpha and the clamp keeps it there.
    float groupAlpha = emitter.GetGroupAlpha(1) + seconds / fadeInSeconds;
    ClampFloat(groupAlpha, 0, 1);
    emitter.SetGroupAlpha(1, groupAlpha);
    emitter.SetGroupAlpha(2, groupAlpha);
    emitter.Update(seconds);

    UpdateGust(seconds);
    const float strength = 14 * scale;
    const float pointX = baseX + 3 * scale * std::sin(gustAngle);
    for (ParticleShader0& flame : flames)
        flame.SetAttractor(strength, 18 * scale, pointX, baseY - 16 * scale, 0);
}

// The sign of gustTimer picks the phase. Above zero it counts down 1 to 2 s of slow sway, at or
// below zero it counts up through 1 to 3 s of faster sway. Setup leaves it at zero, so the first
// update with time in it ends the fast phase at once.
void BrazierFlame::UpdateGust(float seconds)
{
    gustAngle += gustSpeed * seconds;
    if (gustTimer > 0) {
        gustTimer -= seconds;
        if (gustTimer < 0) {
            gustSpeed = 0.4f * pi + 0.2f * pi * globalRng.NextFloat();
            gustTimer = -(1 + 2 * globalRng.NextFloat());
        }
        return;
    }
    gustTimer += seconds;
    if (gustTimer > 0) {
        gustTimer = 1 + globalRng.NextFloat();
        gustSpeed = 0.1f * pi + 0.2f * pi * globalRng.NextFloat();
        // Half a turn negates the sine, so the attractor jumps to the mirrored side: from baseX +
        // 3 * scale to baseX - 3 * scale at the extreme.
        gustAngle -= pi;
    }
}

void BrazierFlame::Render()
{
    if (state >= 0)
        emitter.Render();
}

void BrazierFlame::Stop()
{
    state = -1;
    clock = 0;
}
