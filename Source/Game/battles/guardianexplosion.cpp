/*
 * Start queues all the cloud and smoke particles at once, with the wait built into their delays,
 * and Update moves the state from waiting to burst to rubble. The timer is zeroed at both changes,
 * so each phase is timed from its own start. Rubble has its own emitter, which gets a source only
 * after the burst, and the effect stops once that emitter is empty. A separate clock damps the
 * shake across the phases.
 */
#include "Game/battles/guardianexplosion.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/core/players.h"
#include "Game/effects/cameraview.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Graphics/shadermanager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float burstSeconds = 0.5f;
constexpr float rainSeconds = 6;
constexpr float rubbleDepth = 80000;

void SetUpCloudLook(ParticleShader0& shader, std::int32_t preset)
{
    // Start sets the shaders up on every run, so the old keys must go first or AddKeys would pile
    // new ones on top.
    shader.ClearCurves();
    SetGridImage(shader, FindTexture("clouds"), 256, 256, 6, 4, 2);
    shader.SetPivot(0.5f, 0.5f);
    shader.SetBlend(0, preset);
    const Vector2 depth{-10, 10};
    shader.SetDepthRange(&depth);
    shader.SetPhase(0, 1);
    shader.SetSize(1, 1);
}

} // namespace

void GuardianExplosion::SetUpShaders()
{
    SetUpCloudLook(cloudShader, additiveTinted);
    cloudShader.SetLife(0.25f, 0.35f);
    cloudShader.SetDirectionAngle(0, 2 * pi);
    cloudShader.SetSpeed(40, 120);
    cloudShader.SetDrag(0, 1.5f);
    SetScreenSpin(cloudShader, 0, 2 * pi, -0.05f * pi, 0.05f * pi);
    cloudShader.SetColors(0xFFC9F3FF, 0xFF936DFF);
    AddKeys(cloudShader, &ParticleShader0::AddAlphaKey, {{0, 0.3f}, {0.3f, 0.3f}, {1, 0}});
    AddKeys(cloudShader, &ParticleShader0::AddSizeKey, {{0, 0}, {0.1f, 3}, {1, 3}});

    SetUpCloudLook(smokeShader, tintedBlend);
    smokeShader.SetLife(2, 4);
    smokeShader.SetSpeed(0, 0);
    SetScreenSpin(smokeShader, 0, 2 * pi, -0.01f * pi, 0.01f * pi);
    smokeShader.SetColors(0xFF3E3A37, 0xFF000000);
    AddKeys(smokeShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.03f, 0.6f}, {0.8f, 0.3f}, {1, 0}});
    AddKeys(smokeShader, &ParticleShader0::AddSizeKey, {{0, 3.5f}, {0.05f, 3.5f}, {1, 5.5f}});

    // A line along the top of the screen, far off; x and y scale with the depth.
    const float width = static_cast<float>(GameProcess::GetScreenWidth());
    const float height = static_cast<float>(GameProcess::GetScreenHeight());
    // World units per screen pixel at rubbleDepth: 80000 / 640 = 125. Render's camera uses the
    // same focal length, which turns them back into pixels.
    const float s = rubbleDepth / focalLength;
    StartShaderAfresh(rubbleShader, alphaBlend, 1.2f, 1.6f);
    SetGridImage(rubbleShader, FindTexture("nav.rubble"), 16, 16, 4, 4, 1);
    rubbleShader.SetPivot(0.5f, 0.5f);
    rubbleShader.SetRectangle((width - 800) * s, 0, true);
    // The line's left end, measured from the screen's middle. On a screen 1920 wide it lies at x =
    // -560 * 125 = -70000, and the line is 1120 * 125 = 140000 long.
    rubbleShader.SetCenter((400 - width / 2) * s, (-64 - height / 2) * s, 0);
    const Vector2 depth{20000, 80000};
    rubbleShader.SetDepthRange(&depth);
    rubbleShader.SetDirectionAngle(-pi / 2, -pi / 2);
    rubbleShader.SetSpeed(60000, 70000);
    rubbleShader.SetAcceleration(0, 0, 8000, 10000);
    rubbleShader.SetStartRotation(0, 0, 0, 0, 0, 2 * pi);
    rubbleShader.SetRotationSpeed(0, 0, -0.15f * pi, 0.15f * pi, -pi, pi);
    rubbleShader.SetSize(0.5f * s, 0.7f * s);
    rubbleShader.SetColors(0xFF2B2624, 0xFF000000);
    rubbleShader.SetPhase(0, 1);
    AddKeys(rubbleShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.2f, 0.8f}, {0.8f, 0.8f}, {1, 0}});
}

void GuardianExplosion::Spread(ParticleShader0& shader, std::int32_t group, std::int32_t count, float side,
                               const Vector2& from, const Vector2& to, float delay)
{
    for (std::int32_t i = 0; i < count; ++i) {
        // u runs from exactly 0 to exactly 1, so count must be at least 2; 1 would divide by zero.
        const float u = static_cast<float>(i) / static_cast<float>(count - 1);
        const float size = side * u;
        shader.SetRectangle(size, size, true);
        // Half the size comes off to centre the square on the line. With side 512, u = 0.5 gives a
        // square of 256 that starts 128 before the point on both axes, and a wait of 0.1 s beyond
        // delay.
        shader.SetCenter(from.x + u * (to.x - from.x) - size / 2, from.y + u * (to.y - from.y) - size / 2, 0);
        clouds.AddParticle(group, 0.2f * u + delay);
    }
}

void GuardianExplosion::Start(const Vector2* from, const Vector2* to, float delay)
{
    Stop();
    SetUpShaders();
    clouds.Reset();
    clouds.SetDepthSort(true);
    clouds.SetShader(cloudGroup, &cloudShader);
    clouds.SetShader(smokeGroup, &smokeShader);
    rubble.Reset();
    rubble.SetShader(rubbleGroup, &rubbleShader);
    const bool low = IsLowDetail();
    Spread(cloudShader, cloudGroup, low ? 15 : 50, 512, *from, *to, delay);
    Spread(smokeShader, smokeGroup, low ? 25 : 40, 1024, *from, *to, delay);
    // Negative while waiting, so the burst state begins when the first delayed particles are due.
    timer = -delay;
    state = stateWaiting;
    shakeClock = 0;
}

void GuardianExplosion::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    if (state == stateWaiting && timer > 0) {
        timer = 0;
        state = stateBurst;
        shakeClock = 0;
    }
    if (state == stateBurst && timer > burstSeconds) {
        timer = 0;
        state = stateRubble;
        const Vector2 rate{6, 9};
        const Vector2 startDelay{0, 0.5f};
        rubble.AddSource(rubbleGroup, &rate, &startDelay);
    }
    if (state == stateRubble && timer > rainSeconds) {
        // The source must go or the count might never reach 0. The clouds need no check: smoke
        // starts within 0.2 s of the burst and lives at most 4 s, well inside the 6.5 s passed by
        // now.
        rubble.ClearSources();
        if (rubble.GetParticleCount() == 0) {
            Stop();
            return;
        }
    }
    if (state >= stateBurst) {
        shakeClock += seconds;
        // Squared below, so the shake dies off fast: after half a second e is 0.25 and the swing 2
        // pixels instead of 8. From 1 s on the transform has no offset and scale 1.
        const float fade = 1 - std::min(shakeClock, 1.0f);
        const float e = fade * fade;
        const float amplitude = 8 * e;
        const float zoom = 0.025f * e;
        const float t = timer;
        const float zoomX = (1 - std::cos(20 * pi * t)) * zoom;
        const float zoomY = (1 - std::cos(23 * pi * t)) * zoom;
        const auto displayWidth = static_cast<float>(GameProcess::GetDisplayWidth());
        const auto displayHeight = static_cast<float>(GameProcess::GetDisplayHeight());
        // Half the added width and height is taken off the offset, so the zoom grows from the
        // middle: zoomX 0.05 shifts a display 1920 wide by -48.
        ShaderManager::Instance()->SetScreenTransform(amplitude * std::sin(27 * pi * t) - displayWidth * zoomX / 2,
                                                      amplitude * std::cos(33 * pi * t) - displayHeight * zoomY / 2,
                                                      1 + zoomX, 1 + zoomY);
    }
    clouds.Update(seconds);
    rubble.Update(seconds);
}

void GuardianExplosion::Render()
{
    if (!IsActive())
        return;
    Camera camera;
    camera.Reset(static_cast<float>(GameProcess::GetScreenWidth()),
                 static_cast<float>(GameProcess::GetScreenHeight()), focalLength);
    BeginCameraView(camera, farPlane);
    rubble.Render();
    EndCameraView();
    clouds.Render();
}
