/*
 * Lays a lit cut-out and a group of embers over one plate and fades both in and out by a single
 * timer. Setup enters state 0, Release moves that to state 1 and restarts the timer, and Update
 * calls Stop itself once the fade-out has run. In the idle state Render and Update do nothing.
 */
#include "Game/puzzles/nodelockeffect.h"

#include "Game/effects/effecthelpers.h"
#include "Game/puzzles/blacksmithplate.h"
#include "Strevan/Common/mathutil.h"

#include <algorithm>
#include <cmath>

void NodeLockEffect::Setup(const BlacksmithPlate& plate)
{
    // The cut is taken from where the plate falls within the lit picture, so it covers its own
    // spot on the screen: a plate at x 400 cuts from 400 - 119 - 32 = 249 and is drawn at 368,
    // which is 119 + 249.
    sprite.SetImageRect(FindTexture("puzzle.plates"), plate.x - platesX - cutWidth / 2,
                        plate.y - platesY - cutHeight / 2, cutWidth, cutHeight);
    sprite.SetBlend(0, additiveBlend);
    sprite.SetBlend(1, additiveBlend);
    sprite.SetPosition(plate.x - cutWidth / 2, plate.y - cutHeight / 2, 0);
    sprite.SetAlpha(0, 0);

    StartPictureShader(shader, "flare4", additiveTinted, 3, 4.6f);
    SetEmissionBox(shader, plate.x - 11, plate.y - 24, 22, 48, true);
    shader.SetSize(0.5f, 0.6f);
    AddKeys(shader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.3f, 0.4f}, {0.7f, 0.4f}, {1, 0}});
    AddColourKeys(shader, {{0, 0xFFFFEBBC}, {0.3f, 0xFFFFEBBC}, {0.8f, 0xFFFF5E2D}, {1, 0xFFFF5E2D}});

    emitter.Reset();
    emitter.SetShader(0, &shader);
    const Vector2 rate{2, 3};
    const Vector2 delay{0, 0.01f};
    emitter.AddSource(0, &rate, &delay);
    state = 0;
    timer = 0;
}

void NodeLockEffect::Release()
{
    if (state != 0)
        return;
    emitter.ClearSources();
    timer = 0;
    state = 1;
}

void NodeLockEffect::Render()
{
    if (!IsActive())
        return;
    sprite.Render();
    emitter.Render();
}

void NodeLockEffect::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    if (state == 0 && timer > 0) {
        const float a = std::min(timer / fadeInSeconds, 1.0f);
        sprite.SetAlpha(0, a);
        // The pulse starts at 0, swings up to 0.6 and repeats every 8/3 seconds.
        sprite.SetAlpha(1, 0.3f - 0.3f * std::cos(timer * 3 * pi / 4));
        emitter.SetGroupAlpha(0, a);
    } else if (state == 1 && timer > 0) {
        const float left = 1 - std::min(timer / fadeOutSeconds, 1.0f);
        sprite.SetAlpha(0, left * left);
        emitter.SetGroupAlpha(0, left * left);
        if (timer >= fadeOutSeconds) {
            Stop();
            return;
        }
    }
    sprite.Commit();
    emitter.Update(seconds);
}

void NodeLockEffect::Stop()
{
    state = -1;
    timer = 0;
}
