/*
 * Runs a small state timer around one particle emitter. Setup leaves the glow finished but active;
 * the owner then sets the state, and Update carries starting on to running and ending on to
 * finished.
 */
#include "Game/battles/spellsymbol.h"

#include "Game/battles/battleshader.h"
#include "Game/effects/effecthelpers.h"

void SpellSymbol::Setup()
{
    Stop();
    SetUpBattleShader(glowShader, "lightningorb");
    glowShader.SetLife(0.5f, 0.5f);
    glowShader.SetRectangle(1, 1, true);
    glowShader.SetColors(0xFF6F60FF, 0xFFFF723A);
    glowShader.SetPhase(0, 1);
    glowShader.SetSizeFactor(1);
    AddKeys(glowShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.2f, 1}, {0.6f, 1}, {1, 0}});
    AddKeys(glowShader, &ParticleShader0::AddSizeKey, {{0, 0.5f}, {1, 0.9f}});

    emitter.Reset();
    emitter.SetDepthSort(true);
    emitter.SetShader(0, &glowShader);
    const Vector2 rate{14, 14};
    const Vector2 delay{0, 0};
    emitter.AddSource(0, &rate, &delay);
    emitter.SetGroupAlpha(0, 0);

    position.Set(0, 0, 0);
    sizeFactor = 1;
    timer = 0;
    state = stateFinished;
}

void SpellSymbol::Render()
{
    if (IsActive())
        emitter.Render();
}

void SpellSymbol::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    // A finished glow goes on updating with its alpha held at zero. An ending one is hidden from
    // the Update after its 0.3 s are up.
    if (state == stateFinished)
        emitter.SetGroupAlpha(0, 0);
    if (state == stateStarting && timer >= 0.1f) {
        // The time left over is kept for the running state.
        timer -= 0.1f;
        state = stateRunning;
    }
    if (state == stateEnding && timer >= 0.3f) {
        timer = 0;
        state = stateFinished;
    }
    // The owner's position and size go in before the emitter's update, so this frame's particles
    // use them.
    glowShader.SetCenter(position.x, position.y, position.z);
    glowShader.SetSizeFactor(sizeFactor);
    emitter.Update(seconds);
}

void SpellSymbol::Stop()
{
    state = -1;
    timer = 0;
}
