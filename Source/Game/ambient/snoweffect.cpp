#include "Game/ambient/snoweffect.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/core/players.h"
#include "Game/effects/cameraview.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float cellPixels = 64;
constexpr float smallestScale = 0.04f; // of a cell on the screen
constexpr float tumbleAngle = DegToRad(18);
constexpr std::uint32_t atlasCellsUsed = 5; // of the sixteen

} // namespace

void SnowEffect::AllocateFlakes(std::int32_t count)
{
    viewX = viewY = 0;
    viewWidth = static_cast<float>(GameProcess::GetScreenWidth());
    viewHeight = static_cast<float>(GameProcess::GetScreenHeight());
    flutterFactor = 0;
    SetGridImage(flakeSprite, FindTexture("snowflakes"), 64, 64, 16, 4, 4);
    flakeSprite.SelectInstance(0);
    flakeSprite.SetAnchor(0.5f, 0.5f);
    flakeSprite.SetBlend(0, tintedBlend);
    flakeSprite.SetBlend(1, passOff);
    emitters.Clear();
    flakes.Clear();
    for (std::int32_t i = 0; i < count; ++i)
        flakes.AddZeroed();
    drawnCount = 0;
    physicsTime = 0;
}

void SnowEffect::SetupPlace(const SnowPlace& place)
{
    AllocateFlakes(flakeCount);
    flutterFactor = place.flutterFactor;
    grid.Init(0.05f, 1, gridCells, gridCells, gridCells);
    grid.SetDrag(1.6f);
    grid.SetVorticity(0);
    grid.SetDiffusion(0);
    grid.SetWind(0, 0, 0);
    volumeSize = place.volume;
    volumeOrigin = {-place.volume.x / 2, -place.volume.y / 2, 0};
    gridScale = {gridCells / place.volume.x, gridCells / place.volume.y, gridCells / place.volume.z};
    camera.view = Matrix4();
    camera.view.m41 = place.cameraPosition.x;
    camera.view.m42 = place.cameraPosition.y;
    camera.view.m43 = place.cameraPosition.z;
    if (place.turnAboutX)
        camera.view.RotateAboutX(place.cameraAngle);
    else
        camera.view.RotateAboutY(place.cameraAngle);
    camera.focalLength = place.focalLength;
    camera.viewportWidth = viewWidth;
    camera.viewportHeight = viewHeight;
    SnowEmitter& emitter = *emitters.AddZeroed();
    emitter.origin = place.emitterOrigin;
    emitter.size = place.emitterSize;
    emitter.minRate = place.minRate;
    emitter.maxRate = place.maxRate;
    emitter.period = ratePeriod;
    state = 0;
}

void SnowEffect::PlaceFlake(const SnowEmitter& emitter, SnowFlake& flake, const SnowLook& look)
{
    const float rx = globalRng.NextFloat();
    const float height = globalRng.NextFloat(); // 0 at the top of the box
    const float rz = globalRng.NextFloat();
    flake.position = emitter.origin + Vector3{rx * emitter.size.x, height * emitter.size.y, rz * emitter.size.z};
    flake.spin = globalRng.RandomFloat(0, twoPi);
    flake.spinRate = globalRng.RandomFloat(-0.9424779f, 0.9424779f);
    flake.cell = static_cast<std::int32_t>(globalRng.NextUInt32() % atlasCellsUsed);
    flake.life = look.life;
    flake.drift.x = globalRng.RandomFloat(-1000, 1000);
    flake.drift.y = look.minDriftY == look.maxDriftY ? look.minDriftY
                                                     : globalRng.RandomFloat(look.minDriftY, look.maxDriftY);
    flake.drift.z = look.driftZ - 10000 * height;
    flake.alpha = look.alpha;
    flake.size = globalRng.RandomFloat(look.minSize, look.maxSize);
}

void SnowEffect::Update(float seconds)
{
    if (!IsActive())
        return;
    if (state == 0) {
        state = 1;
        // Counted in single precision, as the snow has always been: 121 steps.
        float t = 0;
        do {
            t += prewarmStep;
            StepEmitters(prewarmStep);
        } while (t < prewarmSeconds);
    }
    StepEmitters(seconds);
    BuildInstances();
}

void SnowEffect::StepEmitters(float dt)
{
    for (std::int32_t i = 0; i < emitters.count; ++i) {
        SnowEmitter& emitter = emitters[i];
        emitter.clock += dt;
        const float swing = RaisedCosine(pi * emitter.clock / emitter.period);
        const float rate = emitter.minRate + (emitter.maxRate - emitter.minRate) * swing * swing;
        emitter.accumulator += dt * rate;
        const auto owed = static_cast<std::int32_t>(emitter.accumulator);
        if (owed <= 0)
            continue;
        emitter.accumulator -= static_cast<float>(owed);
        for (std::int32_t j = 0; j < owed; ++j)
            SpawnFromEmitter(emitter, dt * static_cast<float>(j) / static_cast<float>(owed));
    }
    drawnCount = 0;
    physicsTime += dt;
    std::int32_t steps = 0;
    for (; physicsTime >= flakeStep; ++steps)
        physicsTime -= flakeStep;
    // Flakes move on their own: each takes all its steps in turn.
    for (std::int32_t i = 0; i < flakes.count; ++i) {
        SnowFlake& flake = flakes[i];
        if (flake.alive && flake.life <= flake.age + dt)
            flake.alive = false;
        for (std::int32_t step = 0; step < steps && flake.alive; ++step)
            StepFlake(flake, flakeStep);
    }
}

std::int32_t SnowEffect::CountAlive() const
{
    std::int32_t alive = 0;
    for (std::int32_t i = 0; i < flakes.count; ++i)
        alive += flakes[i].alive ? 1 : 0;
    return alive;
}

void SnowEffect::SpawnFromEmitter(SnowEmitter& emitter, float delay)
{
    if (IsLowDetail() && CountAlive() > lowDetailCap)
        return;
    for (std::int32_t i = 0; i < flakes.count; ++i) {
        SnowFlake& flake = flakes[i];
        if (flake.alive)
            continue;
        flake.alive = true;
        flake.age = -delay;
        flake.flutterRate = globalRng.RandomFloat(0.9424779f, 1.8849558f);
        SpawnFlake(emitter, flake);
        return;
    }
}

void SnowEffect::StepFlake(SnowFlake& flake, float h)
{
    flake.age += h;
    if (flake.age >= flake.life) {
        flake.alive = false;
        return;
    }
    // The grid is never stepped, pushed or blown here, so the air it would add is zero.
    const float w = RaisedCosine(0.5f * flake.flutterRate * flake.age + flake.spin);
    const float tilt = DegToRad(20) + pi / 2 * EaseOut(w);
    const float speed = Length(flake.drift);
    const Vector3 u = speed > 0 ? flake.drift * (1 / speed) : flake.drift;
    const Vector3 across = Normalized({u.y * u.y - u.x * u.z, u.z * u.z - u.x * u.y, u.x * u.x - u.y * u.z});
    Vector3 flutter = u;
    Vector3::RotateAroundAxis(tilt, across, flutter);
    Vector3::RotateAroundAxis(flake.flutterRate * flake.age + flake.spin, u, flutter);
    flutter = flutter * (flutterFactor * speed * std::sin(tilt));
    flake.position += (flake.drift + flutter) * h;
    flake.spin += h * flake.spinRate;
}

void SnowEffect::BuildInstances()
{
    const float focalLength = camera.focalLength;
    for (std::int32_t i = 0; i < flakes.count; ++i) {
        SnowFlake& flake = flakes[i];
        if (!flake.alive || flake.age < 0)
            continue;
        Vector3 c = flake.position;
        camera.view.InverseTransformPoint(c);
        if (!(c.z > 0))
            continue;
        Vector3 screen = c;
        const float s = camera.ProjectToScreen(screen);
        const float extent = s * flake.size * cellPixels / 2;
        if (screen.x < viewX - extent || screen.x > viewX + viewWidth + extent || screen.y < viewY - extent)
            continue;
        if (screen.y > viewY + viewHeight + extent) {
            flake.alive = false;
            continue;
        }
        float nearness = 2 * c.z / focalLength;
        ClampFloat(nearness, 0, 1);
        float fade = EaseOut(nearness);
        if (flake.age < 0.1f)
            fade *= flake.age / 0.1f;
        if (flake.life - flake.age < 0.3f)
            fade *= (flake.life - flake.age) / 0.3f;
        const float tumbleX = Cubed(std::sin(3.7699115f * flake.age));
        const float tumbleY = Cubed(std::sin(5.6548667f * flake.age));
        const float tumble =
            std::min(0.6f * (1.25f - std::fabs(tumbleX)) * (1.25f - std::fabs(tumbleY)) + 0.4f, 1.0f);
        float scale = flake.size;
        if (flake.size * focalLength / c.z < smallestScale)
            scale = smallestScale * c.z / focalLength;

        flakeSprite.SelectInstance(drawnCount++);
        flakeSprite.SetPositionV3(&flake.position);
        flakeSprite.SetAlpha(0, flake.alpha * fade * tumble);
        flakeSprite.SetScale(scale, scale);
        flakeSprite.SetRotationX(tumbleX * tumbleAngle);
        flakeSprite.SetRotationY(tumbleY * tumbleAngle);
        flakeSprite.SetRotation(flake.spin);
        flakeSprite.SetColor(flake.colour);
        flakeSprite.SetFrame(flake.cell);
        flakeSprite.Commit();
    }
}

void SnowEffect::RenderFlakes()
{
    if (!IsActive())
        return;
    BeginCameraView(camera, 300000);
    RenderInstances(flakeSprite, drawnCount);
    EndCameraView();
}
