#include "Game/ambient/snowstorm.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/effects/cameraview.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/widestring.h"
#include "Strevan/Graphics/color.h"

#include <cmath>
#include <string_view>

namespace {

constexpr float slowestSway = 0.31415927f;
constexpr float swayRange = 0.9424778f;

// 0 for the fastest sway, 1 for the slowest: slow swaying is wide.
float SwayWidth(float swayRate) { return 1 - (swayRate - slowestSway) / swayRange; }

// Rises over the first fifth of the life and falls over the last.
float FlakeFade(float t)
{
    float fade = t <= 0.5f ? 5 * t : 5 * (1 - t);
    ClampFloat(fade, 0, 1);
    return fade;
}

} // namespace

void SnowStorm::Stop()
{
    state = -1;
    flakes.Clear();
}

void SnowStorm::Setup(const char16_t* scenePath)
{
    Stop();
    WideString path(scenePath);
    path.ToLower();
    const std::u16string_view place(path.data, static_cast<std::size_t>(path.count));
    if (place == u"game/nav/cave") {
        mode = 1;
        rate = 4;
    } else if (place == u"game/nav/cliff") {
        mode = 2;
        rate = 15;
    } else {
        mode = 0;
        rate = 8;
    }
    SetWholeImage(flakeSprite, FindTexture("snow"));
    flakeSprite.SetBlend(0, tintedBlend);
    flakeSprite.SetAnchor(0.5f, 0.5f);
    accumulator = 0;
    drawnCount = 0;
    camera.Reset(static_cast<float>(GameProcess::GetScreenWidth()), static_cast<float>(GameProcess::GetScreenHeight()),
                 800);
    state = 0;
    for (;;) {
        SpawnOwed(prewarmStep);
        for (std::int32_t i = flakes.head; i != -1; i = flakes.node(i).next) {
            StormFlake& flake = flakes[i];
            flake.age += prewarmStep;
            flake.position += flake.velocity * prewarmStep;
            flake.spin += flake.spinRate * prewarmStep;
            flake.scale += flake.growth * prewarmStep;
            if (flake.age >= flake.life)
                return;
        }
    }
}

void SnowStorm::SpawnOwed(float seconds)
{
    accumulator += seconds * rate;
    const auto owed = static_cast<std::int32_t>(accumulator);
    accumulator -= static_cast<float>(owed);
    for (std::int32_t i = 0; i < owed; ++i)
        SpawnFlake();
}

void SnowStorm::SpawnFlake()
{
    StormFlake& flake = flakes[flakes.PushBack(StormFlake{})];
    PlaceFlake(flake);
}

void SnowStorm::PlaceFlake(StormFlake& flake)
{
    const float halfWidth = camera.viewportWidth / 2;
    const float halfHeight = camera.viewportHeight / 2;
    const float focalLength = camera.focalLength;
    flake.spin = Uniform(0, twoPi);
    flake.swayRate = Uniform(slowestSway, 1.2566371f);
    flake.swayPhase = Uniform(0, twoPi);
    flake.swayAmplitude = 500 + 2500 * SwayWidth(flake.swayRate);
    flake.growth = 0;
    if (mode == 0) {
        const Vector3 start{(820 - halfWidth) * 16000 / focalLength, (385 - halfHeight) * 16000 / focalLength, 16000};
        const float depth = Uniform(2000, 4000);
        const Vector3 target{(820 - halfWidth) * depth / focalLength, (768 - halfHeight) * depth / focalLength, depth};
        const float travel = Uniform(4, 8);
        flake.position = start;
        flake.velocity = (target - start) * (1 / travel);
        flake.life = std::fabs(start.z / flake.velocity.z) + 2;
        flake.spinRate = Uniform(-0.50265485f, 0.50265485f);
        flake.alpha = Uniform(0.2f, 0.6f);
        flake.scale = Uniform(9, 13);
        flake.colour = Color::Lerp(0xFF6787B2, 0xFF79A6C5, Uniform(0, 1));
    } else if (mode == 1) {
        const float r = Uniform(0, 1);
        flake.position = {280 + 100 * r, 170 - 20 * r, 30000};
        camera.ScreenToView(flake.position);
        const float life = Uniform(4, 6);
        const float vx = Uniform(3000, 10000);
        const float vy = Uniform(2000, 5000);
        const float vz = -Uniform(2000, 4000);
        flake.life = life;
        flake.velocity = Vector3{vx, vy, vz} * (1 / life);
        flake.spinRate = Uniform(-0.31415927f, 0.31415927f);
        flake.alpha = Uniform(0.6f, 1);
        flake.scale = Uniform(5, 8);
        flake.growth = 30 / life;
        flake.colour = Color::Lerp(0xFFA5CAFA, 0xFF9BE6FF, Uniform(0, 1));
    } else {
        const float x = Uniform(0, 1280);
        flake.position = {(x - halfWidth) * 4000 / focalLength, (768 - halfHeight) * 4000 / focalLength + 2000,
                          4000 - 8000};
        const float life = Uniform(3, 5);
        const float vy = Uniform(-2000, 0);
        const float vz = Uniform(15000, 17000);
        flake.life = life;
        flake.velocity = Vector3{(x - 640) * 16, vy, vz} * (1 / life);
        flake.spinRate = Uniform(-0.9424779f, 0.9424779f);
        flake.swayAmplitude = 1000 + 3000 * SwayWidth(flake.swayRate);
        flake.alpha = Uniform(0.3f, 0.8f);
        flake.scale = Uniform(24, 32);
        flake.colour = Color::Lerp(0xFFA5CAFA, 0xFF9BE6FF, Uniform(0, 1));
    }
    // Births spread over one spawn interval.
    flake.age = -(1 - Uniform(0, 1)) / rate;
    const float speed = Length(flake.velocity);
    flake.tilt = speed > 0 ? std::acos(std::fabs(flake.velocity.z) / speed) - pi / 2 : 0;
}

void SnowStorm::Update(float seconds)
{
    if (!IsActive())
        return;
    SpawnOwed(seconds);
    drawnCount = 0;
    for (std::int32_t i = flakes.head; i != -1;) {
        StormFlake& flake = flakes[i];
        flake.age += seconds;
        if (flake.age < 0) {
            i = flakes.node(i).next;
            continue;
        }
        if (flake.age >= flake.life) {
            i = flakes.Remove(i);
            continue;
        }
        flake.position += flake.velocity * seconds;
        flake.spin += seconds * flake.spinRate;
        flake.scale += seconds * flake.growth;
        const Vector3 sway = Normalized({flake.velocity.z, 0, -flake.velocity.x});
        // Turned into the camera's space when drawn.
        Vector3 drawn =
            flake.position + sway * (std::sin(flake.age * flake.swayRate + flake.swayPhase) * flake.swayAmplitude);
        flakeSprite.SelectInstance(drawnCount++);
        flakeSprite.SetColor(flake.colour);
        flakeSprite.SetPositionV3(&drawn);
        flakeSprite.SetScale(flake.scale, flake.scale);
        flakeSprite.SetAlpha(0, flake.alpha * FlakeFade(flake.age / flake.life));
        flakeSprite.SetRotationX(flake.tilt);
        flakeSprite.SetRotation(flake.spin);
        flakeSprite.Commit();
        i = flakes.node(i).next;
    }
}

void SnowStorm::Render()
{
    if (!IsActive())
        return;
    BeginCameraView(camera, 100000);
    RenderInstances(flakeSprite, drawnCount);
    EndCameraView();
}
