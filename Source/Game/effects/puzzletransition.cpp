/*
 * Start queues the whole burst in one go and Update then only ages it, so the look is fixed by the
 * settings each puff is added with. One ParticleShader0 serves all puffs, and Start changes its
 * life and ellipse before each AddParticle. The run ends by itself once the clock and the particle
 * count both allow it.
 */
#include "Game/effects/puzzletransition.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"

namespace {


} // namespace

PuzzleTransition::PuzzleTransition() { emitter.SetShader(0, &cloud); }

void PuzzleTransition::Start(float delay)
{
    clock = -delay;
    state = 0;
    SetShaderImage(cloud, "cloud7");
    cloud.SetBlend(0, subtractTinted);
    cloud.SetStartRotation(0, 0, 0, 0, 0, twoPi);
    cloud.SetRotationSpeed(0, 0, 0, 0, -0.3f * pi, 0.3f * pi);
    cloud.SetColors(0xFFBFB8D2, 0xFF616778);
    cloud.ClearCurves();
    AddKeys(cloud, &ParticleShader0::AddAlphaKey, {{0, 1}, {0.3f, 1}, {1, 0}});
    AddKeys(cloud, &ParticleShader0::AddSizeKey, {{0, 2}, {1, 1.2f}});

    emitter.Reset();
    const float width = static_cast<float>(GameProcess::GetScreenWidth());
    const float height = static_cast<float>(GameProcess::GetScreenHeight());
    for (std::int32_t i = 0; i < puffCount; ++i) {
        // t runs from 0 for the first puff to 1 for the last, so lives grow from 0.6 to 1.4
        // seconds and the outer puffs go last.
        const float t = static_cast<float>(i) / (puffCount - 1);
        const float life = 0.6f + 0.8f * t * t;
        cloud.SetLife(life, life);
        const float ringWidth = outerScale * width * t;
        const float ringHeight = outerScale * height * t;
        cloud.SetEllipse(ringWidth, ringHeight, false);
        // This offset keeps every ellipse in the middle of the screen: at t = 1 on a 1000-pixel
        // width the ellipse is 1250 wide and starts at -125.
        cloud.SetCenter((width - ringWidth) / 2, (height - ringHeight) / 2, 0);
        emitter.AddParticle(0, 0);
    }
}

void PuzzleTransition::Update(float seconds)
{
    if (state < 0)
        return;
    clock += seconds;
    // The clock starts at -delay, so even an emitter that is already empty keeps the effect active
    // until the delay plus 0.7 seconds have passed.
    if (clock >= minimumSeconds && emitter.GetParticleCount() == 0) {
        Stop();
        return;
    }
    emitter.Update(seconds);
}

void PuzzleTransition::Stop()
{
    state = -1;
    clock = 0;
}

void PuzzleTransition::Render()
{
    if (state >= 0)
        emitter.Render();
}
