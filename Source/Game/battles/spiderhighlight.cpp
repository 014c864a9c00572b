/*
 * Drives one particle emitter from an invisible start to a finished fade-out. Start fills the
 * emitter; Update then turns the time in timer into the group's alpha, up while state is
 * stateShown and down while it is stateFading, and ends with Stop. SetPosition moves the whole
 * group.
 */
#include "Game/battles/spiderhighlight.h"

#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"

#include <algorithm>

void SpiderHL::Start(float size)
{
    Stop();
    ParticleShader0& s = shader;
    StartCentredShader(s, "snow", additiveTinted, 2, 2);
    SetEmissionBox(s, 0, 0, 1, 1, true);
    const Vector2 depthRange{0, 20};
    s.SetDepthRange(&depthRange);
    SetScreenSpin(s, 0, twoPi, -0.1f * pi, 0.1f * pi);
    s.SetColors(0xFFFFCCA7, 0xFFFFE9A7);
    s.SetSize(size / 128, size / 128);
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.8f}, {0.4f, 0.8f}, {1, 0}});
    AddKeys(s, &ParticleShader0::AddSizeKey, {{0, 0.6f}, {1, 1.15f}});

    emitter.Reset();
    emitter.SetShader(0, &shader);
    const Vector2 rate{3, 3};
    const Vector2 delay{0, 0};
    emitter.AddSource(0, &rate, &delay);
    emitter.SetGroupAlpha(0, 0);
    // Runs one second of emission while the alpha is still 0, so particles are already there when
    // the fade-in begins.
    emitter.Advance(1);
    timer = 0;
    state = stateShown;
}

void SpiderHL::SetPosition(const Vector3* p) { emitter.SetAllGroupOffsets(p->x, p->y, p->z); }

void SpiderHL::FadeOut()
{
    // A repeated call must not restart the fade that is already running.
    if (state != stateShown)
        return;
    state = stateFading;
    timer = 0;
}

void SpiderHL::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    if (state == stateShown && timer > 0)
        emitter.SetGroupAlpha(0, timer > 0.1f ? 1 : timer / 0.1f);
    if (state == stateFading && timer > 0) {
        emitter.SetGroupAlpha(0, 1 - std::min(timer / 0.3f, 1.0f));
        if (timer >= 0.3f)
            Stop();
    }
    emitter.Update(seconds);
}
