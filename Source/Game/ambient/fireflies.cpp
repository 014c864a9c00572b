/*
 * Runs a list of fireflies that are born at a steady rate, drift upwards while circling, and drop
 * out at the end of their lives. Setup clears the old swarm, prepares three sprites and runs Step
 * for a while so that the area is already populated. Each Update calls Step for births and
 * movement, then goes through the list again to write every born fly into the three sprites at one
 * shared index. Render draws those instances under its own projection.
 */
#include "Game/ambient/fireflies.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/core/screenmapping.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Graphics/shadermanager.h"

#include <cmath>

namespace {

// Ages every fly by dt: a fly not yet born is skipped, one past its life is removed,
// the rest are visited in birth order.
template <typename Flies, typename Visit>
void AgeFlies(Flies& flies, float dt, Visit visit)
{
    // Walks by node index, with -1 as the end. Remove hands back the index to go on from, and the
    // removed fly must not be touched after it.
    for (std::int32_t i = flies.head; i != -1;) {
        auto& fly = flies[i];
        fly.age += dt;
        if (fly.age >= fly.life) {
            i = flies.Remove(i);
            continue;
        }
        if (fly.age >= 0)
            visit(fly);
        i = flies.node(i).next;
    }
}

} // namespace

void Fireflies::Stop()
{
    state = -1;
    timer = 0;
    flies.Clear();
}

void Fireflies::Setup(const FRect& newArea, float bottomDepth, float topDepth, float flyRate)
{
    // Emptying the list first keeps flies of an earlier Setup out of the new area.
    Stop();
    area = newArea;
    nearDepth = bottomDepth;
    farDepth = topDepth;
    rate = flyRate;
    SetGridImage(body, FindTexture("firefly"), 64, 64, 2, 2, 1);
    body.SetBlend(0, tintedBlend);
    body.SetColor(0xFF090E12);
    body.SetAnchor(0.5f, 0.5f);
    body.SetAlpha(0, 0);
    SetWholeImage(glow, FindTexture("fireflyglow"));
    glow.SetBlend(0, additiveBlend);
    glow.SetBlend(1, additiveBlend);
    glow.SetAnchor(0.5f, 0.5f);
    glow.SetAlpha(0, 0);
    SetWholeImage(flare, FindTexture("flare5"));
    flare.SetBlend(0, additiveTinted);
    flare.SetBlend(1, additiveTinted);
    flare.SetColor(0xFFC8EE6D);
    flare.SetAnchor(0.5f, 0.5f);
    flare.SetAlpha(0, 0);
    state = 0;
    timer = clock = accumulator = 0;
    drawnCount = 0;
    // Counted in single precision: 31 steps.
    for (float t = 0; t < prewarmSeconds; t += prewarmStep)
        Step(prewarmStep);
}

void Fireflies::SpawnFly()
{
    // Brightness and orbit start at zero, so a fly whose age first passes zero in the drawing pass
    // shows no glow or flare until Step has visited it.
    Firefly fly{};
    // The wait is up to four mean birth intervals, 2 s at a rate of 2, which breaks up the even
    // rhythm of the accumulator.
    fly.age = -Uniform(0, 4 / rate);
    fly.life = Uniform(3, 6);
    fly.orbitPhase = Uniform(0, twoPi);
    fly.orbitRadius = Uniform(64, 128);
    fly.orbitRate = Uniform(-pi / 2, pi / 2);
    const float vx = Uniform(-128, 128);
    // Screen y grows downwards, so a negative speed rises.
    const float vy = Uniform(-220, -128);
    const float vz = Uniform(-128, 128);
    fly.velocity = {vx, vy, vz};
    const float x = area.x + Uniform(0, 1) * area.width;
    // The product of two even random numbers averages a quarter, so the mean birth height is a
    // quarter of the way down the area.
    const float down = 1 - Uniform(0, 1);
    const float y = area.y + down * (1 - Uniform(0, 1)) * area.height; // births crowd towards the top
    // Depth runs in a straight line from farDepth at the top edge to nearDepth at the bottom one.
    // The area's height must not be zero.
    const float z = farDepth + (nearDepth - farDepth) * (y - area.y) / area.height;
    const float halfWidth = static_cast<float>(GameProcess::GetScreenWidth()) / 2;
    const float halfHeight = static_cast<float>(GameProcess::GetScreenHeight()) / 2;
    // Undoes the perspective, so the fly appears at (x, y) at birth: with the centre at 400, x =
    // 500 and z = 1280, the offset of 100 doubles and the world x is 600.
    fly.position = {halfWidth + (x - halfWidth) * z / 640, halfHeight + (y - halfHeight) * z / 640, z};
    flies.PushBack(fly);
}

void Fireflies::Step(float dt)
{
    clock += dt;
    accumulator += dt * rate;
    const auto owed = static_cast<std::int32_t>(accumulator);
    accumulator -= static_cast<float>(owed);
    for (std::int32_t i = 0; i < owed; ++i)
        SpawnFly();
    AgeFlies(flies, dt, [this, dt](Firefly& fly) {
        const float k = fly.age / fly.life;
        const float glowing = RaisedCosine(twoPi * k);
        fly.brightness = glowing * glowing;
        // The orbit is worked out afresh from the shared clock and kept apart from the position,
        // so circling adds no error to the drift.
        const float turn = clock * fly.orbitRate + fly.orbitPhase;
        fly.orbit = {std::cos(turn) * fly.orbitRadius, 0, std::sin(turn) * fly.orbitRadius};
        fly.position += fly.velocity * dt;
    });
}

void Fireflies::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    Step(seconds);
    // The drawing pass ages the flies a second time, so their lives run at twice the
    // frame time; the swarm has always lived so.
    std::int32_t drawn = 0;
    // Lives of 3 to 6 therefore last 1.5 to 3 s of real time. Only born flies reach the visitor,
    // so the instance indices have no gaps.
    AgeFlies(flies, seconds, [&](Firefly& fly) { DrawFly(fly, drawn++); });
    drawnCount = drawn;
}

void Fireflies::DrawFly(const Firefly& fly, std::int32_t i)
{
    const float k = fly.age / fly.life;
    const float z = fly.position.z;
    const float far = (z - 640) / 11360;
    // Size grows with depth to make up for distance: 0 at 640, 0.25 at 6320, and 1 from 12000 on.
    const float grow = Clamped(far * far, 0, 1);
    const float dimFar = (z - 640) / 15360;
    // Far flies dim from full at 640 to 0.6 at 16000, and no further.
    const float dim = Clamped(1 - 0.4f * dimFar * dimFar, 0.6f, 1);
    const float bodyPhase = 0.5f + 0.5f * std::cos(twoPi * k);
    // Zero at both ends of the life and full in the middle; a quarter of the way through it is
    // 0.75.
    const float bodyAlpha = Clamped(1 - bodyPhase * bodyPhase, 0, 1);
    const float twinkle = 0.5f + 0.5f * std::cos(7 * pi * fly.age + fly.orbitPhase);
    // The twinkle takes away at most 22 per cent, so the glow flickers without going out.
    const float glowAlpha = (1 - 0.22f * (1 - twinkle * twinkle)) * fly.brightness * fly.brightness;
    const float glowScale = 1 + 0.35f * std::sin(8 * clock * fly.orbitRate + fly.orbitPhase) + 2 * grow;
    const Vector3 drawn = fly.position + fly.orbit;

    body.SelectInstance(i);
    body.SetPositionV3(&drawn);
    body.SetRotation(fly.orbitPhase);
    body.SetScale(grow + 1.2f, grow + 1.2f);
    body.SetAlpha(0, bodyAlpha * dim);
    body.SetFrame(PhaseToIndex(8 * fly.age, 2));
    body.Commit();

    glow.SelectInstance(i);
    glow.SetPositionV3(&drawn);
    glow.SetRotation(fly.orbitPhase);
    glow.SetScale(glowScale, glowScale);
    glow.SetAlpha(0, dim * glowAlpha);
    glow.SetAlpha(1, dim * fly.brightness * fly.brightness * fly.brightness);
    glow.Commit();

    // A constant size on the screen.
    const float flareScale = 0.25f * drawn.z / 640;
    flare.SelectInstance(i);
    flare.SetPositionV3(&drawn);
    flare.SetScale(flareScale, flareScale);
    flare.SetAlpha(0, 0.6f * dim * glowAlpha);
    flare.Commit();
}

void Fireflies::Render()
{
    if (!IsActive())
        return;
    ShaderManager* shader = ShaderManager::Instance();
    Matrix4 projection;
    SetScreenProjection(640, 100, 60000, projection);
    // Transform 1 is replaced for these three draws and must be restored afterwards, or later
    // drawing would inherit this projection.
    shader->SetTransform(1, projection, false);
    RenderInstances(body, drawnCount);
    RenderInstances(flare, drawnCount);
    RenderInstances(glow, drawnCount);
    shader->RestoreTransform(1);
}
