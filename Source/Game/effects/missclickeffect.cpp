/*
 * Throws a ring of splashes over the screen and runs until they have all gone. Start configures
 * the shader and queues the particles, Update advances them and calls Stop when none remain, and
 * state gates both Update and Render.
 */
#include "Game/effects/missclickeffect.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"

namespace {

constexpr float ringFraction = 0.7f; // of the screen's width and height

} // namespace

MissClickEffect::MissClickEffect() { emitter.SetShader(0, &splash); }

void MissClickEffect::Start()
{
    const float width = static_cast<float>(GameProcess::GetScreenWidth());
    const float height = static_cast<float>(GameProcess::GetScreenHeight());
    StartShaderAfresh(splash, tintedBlend, 3.5f, 4);
    SetRandomFrames(splash, "splatter", frameSize, frameColumns * frameRows, frameColumns, frameRows);
    splash.SetPivot(0.5f, 0.5f);
    splash.SetEllipse(ringFraction * width, ringFraction * height, false);
    // Centres the ring: on an 800 by 600 screen it measures 560 by 420, and the offsets 120 and 90
    // put its middle at 400, 300.
    splash.SetCenter((1 - ringFraction) * width / 2, (1 - ringFraction) * height / 2, 0);
    splash.SetDirectionAngle(-pi / 2, -pi / 2);
    splash.SetSpeed(4, 24);
    splash.SetStartRotation(0, 0, 0, 0, 0, twoPi);
    splash.SetColors(0xFF140725, 0xFF3B0751);
    splash.SetSize(3, 4.2f);
    AddKeys(splash, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.01f, 1}, {0.8f, 1}, {1, 0}});
    AddKeys(splash, &ParticleShader0::AddSizeKey, {{0, 0.25f}, {0.02f, 1}, {1, 1}});

    emitter.Reset();
    // Births are spread over a tenth of a second, the last at about 0.094.
    for (std::int32_t i = 0; i < splashCount; ++i)
        emitter.AddParticle(0, static_cast<float>(i) * 0.1f / splashCount);
    state = 0;
    clock = secondClock = 0;
}

void MissClickEffect::Update(float seconds)
{
    if (state < 0)
        return;
    clock += seconds;
    secondClock += seconds;
    emitter.Update(seconds);
    // Counted after the emitter has moved on, so the frame that loses the last splash also ends
    // the effect.
    if (emitter.GetParticleCount() == 0)
        Stop();
}

void MissClickEffect::Stop()
{
    state = -1;
    clock = 0;
}

void MissClickEffect::Render()
{
    if (state >= 0)
        emitter.Render();
}
