/*
 * Sends a swarm of bats along one spline path, each a separate instance of a single sprite. Setup
 * samples the path and gives each bat a start time and its own flapping and wobble; Update moves
 * and fades them and must run before Render, which draws the started ones. The effect stops itself
 * once each bat has finished its flight.
 */
#include "Game/ambient/bats.h"

#include "Engine/bspline.h"
#include "Game/effects/cameraview.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float fadeInSeconds = 0.15f;

} // namespace

void Bats::Stop()
{
    state = -1;
    timer = 0;
    bats.Clear();
}

void Bats::Setup(const Camera& newCamera, const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                 std::int32_t count, float spread, float delay)
{
    Stop();
    camera = newCamera;
    SetGridImage(batSprite, FindTexture("bats"), 128, 128, 9, 3, 3);
    batSprite.SetBlend(0, alphaBlend);
    batSprite.SetAnchor(0.5f, 0.5f);
    batSprite.SetAlpha(0, 0);
    timer = clock = 0;
    state = 0;
    alpha = 1;
    BSpline spline;
    for (const Vector3* p : {&p0, &p1, &p2, &p3})
        spline.AddPointV3(p);
    path.SetFromSpline(&spline, pathSamples);
    const auto n = static_cast<float>(count);
    for (std::int32_t i = 0; i < count; ++i) {
        Bat& bat = *bats.AddZeroed();
        // Negative progress is the wait before take-off. With 10 bats, spread 5 and delay 1, bat 9
        // waits 1 to 2 seconds and bat 0 waits 5.5 to 6.5, so the last one leaves first.
        bat.progress = -delay - spread * static_cast<float>(count - 1 - i) / n - Uniform(0, 2 * spread / n);
        bat.flapRate = Uniform(6, 12);
        bat.wobbleRate = Uniform(pi / 2, twoPi);
        bat.wobblePhase = Uniform(0, twoPi);
        bat.wobbleRadius = Uniform(200, 1200);
    }
}

void Bats::Update(float seconds)
{
    if (!IsActive())
        return;
    clock += seconds;
    timer += seconds;
    bool allArrived = true;
    for (std::int32_t i = 0; i < bats.count; ++i) {
        Bat& bat = bats[i];
        bat.progress += seconds;
        if (bat.progress < 0) {
            allArrived = false;
            continue;
        }
        // A bat that arrives early keeps wobbling at the path's end until the others are done.
        allArrived = allArrived && bat.progress > flightSeconds;
        const float k = std::min(bat.progress / flightSeconds, 1.0f);
        const float rise = 1 - std::sin(pi * k);
        // The wobble grows from nothing at the start to the full radius halfway and stays there:
        // at k = 0.25 it is about 0.91 of the radius.
        const float amplitude = k < 0.5f ? bat.wobbleRadius * (1 - rise * rise) : bat.wobbleRadius;
        const float wobble = bat.progress * bat.wobbleRate + bat.wobblePhase;
        bat.offset = {std::cos(wobble) * amplitude,
                      std::sin(2 * bat.progress * bat.wobbleRate + bat.wobblePhase) * 0.3f * amplitude, 0};
        Vector3 position;
        path.EvaluateV3(k, &position);
        position += bat.offset;
        float fade = bat.progress / fadeInSeconds;
        ClampFloat(fade, 0, 1);
        batSprite.SelectInstance(i);
        batSprite.SetPositionV3(&position);
        batSprite.SetRotation(std::sin(wobble) * 0.43982297f);
        batSprite.SetAlpha(0, alpha * fade);
        batSprite.SetScale(4, 4);
        batSprite.SetFrame(PhaseToIndex(bat.flapRate * bat.progress, 9));
        batSprite.Commit();
    }
    if (allArrived)
        Stop();
}

void Bats::Render()
{
    if (!IsActive())
        return;
    BeginCameraView(camera, 60000);
    for (std::int32_t i = 0; i < bats.count; ++i) {
        // Update has not placed a waiting bat's sprite instance yet.
        if (bats[i].progress < 0)
            continue;
        batSprite.SelectInstance(i);
        batSprite.Render();
    }
    EndCameraView();
}
