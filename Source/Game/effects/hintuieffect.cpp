/*
 * Moves eight star sources on a circle that shrinks to its final radius, holds and fades out.
 * Start configures the stars and puts all sources at the centre; Update places them on the ring
 * and drives the alpha. One clock times the current phase and is set back between phases, while a
 * second runs on undisturbed for the rotation.
 */
#include "Game/effects/hintuieffect.h"

#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float fadeInSeconds = 0.3f;
constexpr float ringTurnRate = 0.15f * pi; // radians per second

} // namespace

void HintUIEffect::Start(const Vector3* ringCentre, float radius, float, float delay)
{
    centre = *ringCentre;
    clock = totalClock = -delay;
    baseRadius = std::max(radius, minRadius);
    state = 0;

    StartPictureShader(shader, "star5", additiveTinted, 1.2f, 1.8f);
    shader.SetCenter(-2.5f, 3.5f, 0);
    shader.SetEllipse(1, 1, false);
    shader.SetAlignToMotion(false);
    shader.SetStartRotation(0, 0, 0, 0, 0, twoPi);
    shader.SetRotationSpeed(0, 0, 0, 0, -pi / 5, pi / 5);
    shader.SetAcceleration(-20, 20, -20, 20);
    shader.SetDrag(0, 1);
    shader.SetPhase(0, 1);
    shader.SetColors(0xFFFF6A1C, 0xFFFFA1CF);
    AddKeys(shader, shader.alphaCurve, {{0, 0}, {0.1f, 0.8f}, {0.7f, 0.8f}, {1, 0.1f}});
    AddKeys(shader, shader.sizeCurve, {{0, 0.6f}, {1, 0}});

    emitter.Reset();
    emitter.SetShader(0, &shader);
    const Vector2 rate{8, 10};
    const Vector2 noDelay{0, 0};
    for (std::int32_t i = 0; i < sourceCount; ++i)
        emitter.AddSourceAt(0, &centre, &rate, &noDelay);
}

void HintUIEffect::Render()
{
    if (IsActive())
        emitter.Render();
}

void HintUIEffect::Update(float seconds)
{
    if (!IsActive())
        return;
    clock += seconds;
    totalClock += seconds;
    float radius = baseRadius;
    float size = 1;
    if (state == 0 && clock > 0) {
        emitter.SetGroupAlpha(0, std::clamp(clock / fadeInSeconds, 0.0f, 1.0f));
        const float gathered = std::min(clock / gatherSeconds, 1.0f);
        // The square makes the ring close slowly at first and faster towards the end: after 0.6 of
        // the 1.2 seconds q is 0.75, so the radius is 4.75 times the final one and the size 3.25.
        const float q = 1 - gathered * gathered;
        radius = baseRadius * (1 + 5 * q);
        size = 1 + 3 * q;
        if (clock >= gatherSeconds) {
            state = 1;
            // Leaves the clock at about -4, so the hold is simply the wait until it passes zero
            // and the fade begins.
            clock -= holdSeconds + gatherSeconds;
        }
    } else if (state == 1 && clock > 0) {
        emitter.SetGroupAlpha(0, 1 - std::min(clock / fadeSeconds, 1.0f));
        if (clock >= fadeSeconds) {
            Stop();
            return;
        }
    }

    const std::int32_t n = emitter.GetSourceCount();
    for (std::int32_t i = 0; i < n; ++i) {
        // Uses totalClock because the jump in the other clock would make the ring jump too. Eight
        // sources lie 45 degrees apart.
        const float a = totalClock * ringTurnRate + twoPi * static_cast<float>(i) / static_cast<float>(n);
        const Vector3 at{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), centre.z};
        emitter.SetSourceOffset(i, &at);
    }
    shader.SetSize(size, size);
    emitter.Update(seconds);
}

void HintUIEffect::Stop()
{
    state = -1;
    clock = 0;
}
