/*
 * One emitter carries a glow fed by a steady source and sparks that are added by hand in a single
 * burst. Either setup ends in Finish, which leaves the state at stateFinished; that still counts
 * as active, so Update and Render go on working until Stop sets -1. Update steps the state by the
 * timer, fades the glow from stateBursting upwards and passes the owner's position and size on to
 * the particles.
 */
#include "Game/battles/orbsymbol.h"

#include "Game/battles/battleshader.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"

#include <algorithm>
#include <cmath>

void OrbSymbol::Setup()
{
    Stop();
    SetUpBattleShader(glowShader, "lightningorb128");
    glowShader.SetLife(0.5f, 0.5f);
    glowShader.SetRectangle(1, 1, true);
    glowShader.SetCenter(0, 0, 0);
    SetScreenSpin(glowShader, 0, twoPi, -0.1f * pi, 0.1f * pi);
    glowShader.SetColors(0xFFFF7855, 0xFF55D9FF);
    glowShader.SetSizeFactor(1);
    AddKeys(glowShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.2f, 1}, {0.6f, 1}, {1, 0}});
    AddKeys(glowShader, &ParticleShader0::AddSizeKey, {{0, 1}, {1, 1.5f}});

    SetUpBattleShader(sparkShader, "star6");
    sparkShader.SetLife(1.5f, 2.5f);
    sparkShader.SetSpeed(8000, 13000);
    sparkShader.SetAcceleration(0, 0, 12000, 16000);
    sparkShader.SetDrag(0, 0.2f);
    sparkShader.SetSize(2, 3);
    sparkShader.SetColors(0xFFFFB6A3, 0xFFACECFF);
    sparkShader.SetSizeFactor(1);
    AddKeys(sparkShader, &ParticleShader0::AddAlphaKey, {{0, 1}, {0.5f, 1}, {1, 0}});
    Finish(3.6f);
}

void OrbSymbol::SetupLairOrb()
{
    Stop();
    SetUpBattleShader(glowShader, "nav.orb");
    glowShader.SetLife(1.2f, 1.2f);
    glowShader.SetRectangle(1, 1, true);
    glowShader.SetCenter(0, 0, 0);
    glowShader.SetColors(0xFFD06F27, 0xFF4FCB1E);
    AddKeys(glowShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.4f, 0.3f}, {0.6f, 0.3f}, {1, 0}});
    AddKeys(glowShader, &ParticleShader0::AddSizeKey, {{0, 1}, {1, 1.8f}});

    SetUpBattleShader(sparkShader, "star6");
    sparkShader.SetLife(1, 1.5f);
    sparkShader.SetSpeed(6000, 10000);
    sparkShader.SetAcceleration3(0, 0, 0, 0, 8000, 12000);
    sparkShader.SetDrag(0, 0.2f);
    sparkShader.SetSize(2, 3);
    sparkShader.SetColors(0xFFFFB6A3, 0xFFACECFF);
    AddKeys(sparkShader, &ParticleShader0::AddAlphaKey, {{0, 1}, {0.5f, 1}, {1, 0}});
    Finish(4);
}

// The emitter with both groups, the glow's source at that rate and its alpha 0; idle.
void OrbSymbol::Finish(float glowRate)
{
    emitter.Reset();
    emitter.SetDepthSort(true);
    emitter.SetShader(0, &glowShader);
    emitter.SetShader(1, &sparkShader);
    const Vector2 rate{glowRate, glowRate};
    const Vector2 delay{0, 0};
    emitter.AddSource(0, &rate, &delay);
    emitter.SetGroupAlpha(0, 0);
    position.Set(0, 0, 0);
    sizeFactor = 1;
    timer = 0;
    state = stateFinished;
}

void OrbSymbol::Burst(float duration)
{
    if (state != stateRunning)
        return;
    for (std::int32_t i = 0; i < 14; ++i) {
        // The delays crowd towards the end, so the glow thickens as it goes: for a duration of 1 s
        // they are 0, 0.21, 0.39 and so on, with the last few almost together at 1.
        const float u = 1 - static_cast<float>(i) / 13;
        emitter.AddParticle(0, duration * (1 - u * u * u));
    }
}

void OrbSymbol::Render()
{
    if (IsActive())
        emitter.Render();
}

void OrbSymbol::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    // Takes a full glow to 0 in 0.1 s; a step of 0.025 s removes a quarter. stateEnding lies below
    // stateBursting, so there the fade starts only once the state has become stateFinished.
    if (state >= stateBursting)
        emitter.SetGroupAlpha(0, Clamped01(emitter.GetGroupAlpha(0) - seconds / 0.1f));
    if (state == stateStarting && timer >= 0.1f) {
        state = stateRunning;
        timer -= 0.1f;
    }
    if (state == stateEnding && timer >= 0.1f) {
        timer = 0;
        state = stateFinished;
    }
    if (state == stateBursting && timer > 0) {
        sparkShader.SetEllipse(48, 48, true);
        sparkShader.SetCenter(position.x - 24, position.y - 24, position.z);
        sparkShader.SetDirectionFromPoint(position.x, position.y + 30, position.z + 100, true);
        sparkShader.SetSizeFactor(sizeFactor);
        for (std::int32_t i = 0; i < burstSparks; ++i)
            emitter.AddParticle(1, -0.08f * globalRng.NextFloat() * static_cast<float>(i));
        state = stateBurstRunning;
        // Zero keeps the check below from passing in this same update, before the emitter has run
        // with the new sparks.
        timer = 0;
    }
    // The glow's source never stops: the burst is over with its last spark.
    if (state == stateBurstRunning && timer > 0 && emitter.GetGroupParticleCount(1) == 0) {
        state = stateFinished;
        timer = 0;
    }
    glowShader.SetSizeFactor(sizeFactor);
    // Only the glow is moved along. Sparks keep the place and size factor they were given at the
    // burst, even if the orb moves on.
    emitter.SetParticlePositions(0, position.x, position.y, position.z);
    emitter.Update(seconds);
}

void OrbSymbol::Stop()
{
    state = -1;
    timer = 0;
}
