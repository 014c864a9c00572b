/*
 * Runs particle slashes across a text and a star cloud over it, and computes the pulse value the
 * owner reads for the text. Start sets two clocks to minus the delay: one moves the state on, the
 * other drives the pulse. Update advances both and the two emitters, and does nothing while idle.
 * State 4 has no exit of its own, so the effect stays active until Stop.
 */
#include "Game/effects/foundobjectpanel.h"

#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float slashAngle = DegToRad(1.2f);
constexpr float runAheadSeconds = 2;

} // namespace

void FoundObject_Panel::Start(float x, float y, float width, float, float delay, bool animate, bool settled)
{
    Stop();
    state = 1;
    clock = pulseClock = -delay;
    // Past the blinks, UpdatePulse goes straight to its decay from the 1 set below, without
    // waiting for the delay.
    if (settled)
        pulseClock = settledPulseClock;
    if (!animate) {
        state = 3;
        pulseClock = settledPulseClock;
    }
    entryX = x;
    entryY = y;
    pulse = 1;
    SetUpShaders(x, y, width);

    slashEmitter.Reset();
    slashEmitter.SetShader(0, &carrierShader);
    slashEmitter.SetShader(1, &slashShader);
    starEmitter.Reset();
    starEmitter.SetShader(0, &starShader);
    // Returns before any star is added, so this case shows slashes alone.
    if (!animate) {
        slashEmitter.AddParticle(0, 0);
        return;
    }
    slashEmitter.AddParticle(0, delay);
    for (std::int32_t i = 0; i < starCount; ++i) {
        // The square crowds the starts early: f = 0.5 gives 1 of the 4 seconds, so half the stars
        // start in the first quarter.
        const float f = static_cast<float>(i) / (starCount - 1);
        starEmitter.AddParticle(0, delay + starSpreadSeconds * f * f);
    }
}

void FoundObject_Panel::SetUpShaders(float x, float y, float width)
{
    carrierShader.SetLife(carrierLife, carrierLife);
    SetEmissionBox(carrierShader, 0, 0, 1, 1, true);
    carrierShader.ClearChildEmitters();
    carrierShader.AddChildEmitter(1, 2.5f, 4, 0, 0, false);

    StartCentredShader(slashShader, "hint_slash", additiveTinted, 1.2f, 1.2f);
    SetEmissionBox(slashShader, x - 12, y - 7.5f, 8, 1, true);
    slashShader.SetDirectionAngle(slashAngle, slashAngle);
    // The same angle as the direction, so a slash lies along its path.
    slashShader.SetStartRotation(0, 0, 0, 0, slashAngle, slashAngle);
    slashShader.SetSpeed(120, 120);
    slashShader.SetDrag(0, 1);
    slashShader.SetSize(0.75f, 0.75f);
    AddKeys(slashShader, slashShader.alphaCurve, {{0, 0}, {0.3f, 0.45f}, {0.5f, 0.45f}, {1, 0}});
    AddColourKeys(slashShader, {{0, 0xFFFFA939}, {1, 0xFFE53939}});

    StartCentredShader(starShader, "star5", additiveTinted, 0.5f, 0.7f);
    // Overhangs the text by 15% on both sides: a width of 200 gives x - 30 to x + 230.
    SetEmissionBox(starShader, x - 0.15f * width, y - 14, 1.3f * width, 10, true);
    starShader.SetStartRotation(0, 0, 0, 0, 0, twoPi);
    starShader.SetSize(0.2f, 0.7f);
    starShader.SetColors(0xFF8F72EE, 0xFFEE72E7);
    AddKeys(starShader, starShader.alphaCurve, {{0, 0}, {0.5f, 0.8f}, {1, 0}});
}

void FoundObject_Panel::SetPosition(float x, float y)
{
    entryX = x;
    entryY = y;
}

void FoundObject_Panel::Render()
{
    if (IsActive())
        slashEmitter.Render();
}

void FoundObject_Panel::RenderOverlay()
{
    if (IsActive())
        starEmitter.Render();
}

void FoundObject_Panel::Update(float seconds)
{
    if (!IsActive())
        return;
    clock += seconds;
    pulseClock += seconds;
    UpdatePulse(seconds);
    if (state == 1 && clock >= settleSeconds) {
        state = 4;
        clock -= settleSeconds;
    } else if (state == 3 && clock > 0) {
        // Runs the slashes two seconds ahead once the delay is over, so they are already under
        // way.
        AdvanceInSteps(slashEmitter, runAheadSeconds, runAheadStep);
        state = 4;
        clock = 0;
    }
    slashEmitter.Update(seconds);
    starEmitter.Update(seconds);
}

void FoundObject_Panel::UpdatePulse(float seconds)
{
    const float e = pulseClock;
    if (e <= 0)
        return;
    // The cosine makes four full turns in 0.8 seconds and ends at 1, so the decay that follows
    // starts without a jump.
    if (e < blinkSeconds)
        pulse = 0.4f + 0.6f * std::cos(8 * pi * e / blinkSeconds);
    else
        pulse = std::max(pulse - seconds * (1.3f * pulse + 0.2f), 0.0f);
}

void FoundObject_Panel::Stop()
{
    state = -1;
    clock = 0;
}
