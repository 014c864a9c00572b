/*
 * Moves one petal along a spline and lays a swing and a tumble over it. Launch draws the random
 * scale and swing speed, derives the duration and samples the path; Update then advances the path
 * position, the swing and the sprite together. The timer drives the path and the fade-in, while
 * age drives how far swing and tumble have died down.
 */
#include "Game/scenes/petal.h"

#include "Engine/bspline.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr std::int32_t pathSamples = 200;
constexpr float tumbleRate = 2.1991148f;     // radians of the tumble's phase per second
constexpr float tiltAmplitude = 0.37699112f; // about the horizontal axis
constexpr float tiltBase = 0.87964594f;
constexpr float turnAmplitude = 0.62831855f; // in the screen plane
constexpr float swingWidth = 30;             // pixels at scale 1
} // namespace

void Petal::Launch(std::int32_t frame, float x0, float y0, float x1, float y1, float delay)
{
    Stop();
    ITexture* picture = FindTexture("petals");
    if (!picture)
        return;
    state = stateFalling;
    // Both clocks start negative, so the fall and the fade-in wait until the delay has run out.
    timer = age = -delay;
    startX = x = x0;
    startY = y = y0;
    endX = x1;
    endY = y1;
    swingOffset = 0;
    swingSpeed = globalRng.NextFloat() * pi / 2 + 5 * pi / 4;

    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A zero length would give a zero duration, by which Update divides.
    if (IsNearZero(length)) {
        Stop();
        return;
    }
    scale = globalRng.NextFloat() * 0.8f + 0.35f;
    // Larger petals fall faster: 600 pixels at scale 0.75 take 600 / 75 = 8 seconds.
    duration = length / (scale * pixelsPerSecond);

    BSpline spline;
    spline.AddPoint(x0, y0, 0);
    spline.AddPoint(x0 + 0.2f * dx, y0 + 0.2f * dy, 0);
    // A control point 128 pixels above the end makes the petal come down on it from above.
    spline.AddPoint(x1, y1 - 128, 0);
    spline.AddPoint(x1, y1, 0);
    path.SetFromSpline(&spline, pathSamples);

    SetGridImage(sprite, picture, frameSize, frameSize, frameCount, 4, 2);
    sprite.SetBlend(0, alphaBlend);
    sprite.SetAnchor(0.5f, 0.5f);
    sprite.SetPosition(x0, y0, 0);
    sprite.SetAlpha(0, 0);
    sprite.SetAlpha(1, 0);
    sprite.SetFrame(frame);
}

void Petal::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    age += seconds;
    if (state == stateFalling && timer > 0) {
        sprite.SetAlpha(0, std::min(1.0f, timer / fadeInSeconds));
        path.EvaluateXY(std::min(1.0f, timer / duration), x, y);
        if (timer >= duration) {
            Stop();
            return;
        }
    }

    // Fixed steps keep the swing independent of the frame rate: 0.025 seconds on an empty
    // accumulator give two steps and leave about 0.005 for the next frame.
    for (swingAccumulator += seconds; swingAccumulator >= swingStep; swingAccumulator -= swingStep)
        StepSwing();

    const float aged = Clamped01(age / duration);
    // Falls from 1 at the start to 0.75 at half the duration and 0 at the end, so swing, tilt and
    // turn vanish as the petal arrives.
    const float u = 1 - aged * aged;
    const float tumble = std::sin(tumbleRate * age);
    sprite.SetPosition(x + swingOffset * u * swingWidth * scale, y, 0);
    sprite.SetRotationX((tumble * tiltAmplitude - tiltBase) * u);
    sprite.SetRotation(tumble * turnAmplitude * u);
    sprite.SetScale(scale, scale);
    sprite.Commit();
}

// A lightly damped spring.
void Petal::StepSwing()
{
    const float a = -3 * swingOffset - 0.05f * swingSpeed;
    // The offset moves by the old speed, so it must be updated before the speed.
    swingOffset += swingSpeed * swingStep + a * 0.5f * swingStep * swingStep;
    swingSpeed += a * swingStep;
}

void Petal::Render()
{
    if (IsActive())
        sprite.Render();
}

void Petal::Stop()
{
    state = stateIdle;
    timer = 0;
}
