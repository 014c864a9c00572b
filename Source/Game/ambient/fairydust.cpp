/*
 * Dust motes drift in a coarse fluid grid, get lit and are written out as sprite instances. Setup
 * fills the pools of motes and swirls and runs the motes ahead; AddLight has to come after it,
 * because Setup clears the lights and idle dust accepts none. Update pushes and steps the air,
 * spawns the motes that are due, moves the living ones and rebuilds the instances that Render
 * draws. Motes live in world units, and gridScale converts between these and grid cells.
 */
#include "Game/ambient/fairydust.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/ambient/ambienthelpers.h"
#include "Game/core/players.h"
#include "Game/effects/cameraview.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t prerunSteps = 40;

// Each colour byte moved towards the light's by the fraction; alpha full.
std::uint32_t MoveTowards(std::uint32_t colour, std::uint32_t light, float k)
{
    std::uint32_t result = 0xFF000000;
    for (std::int32_t shift = 0; shift <= 16; shift += 8) {
        const auto from = static_cast<float>((colour >> shift) & 0xFF);
        const auto to = static_cast<float>((light >> shift) & 0xFF);
        // The change is cut towards zero: from 100 to 200 by 0.5 gives 150, but from 100 to 105 by
        // 0.1 gives a change of 0.5 and so leaves 100.
        const auto moved = static_cast<std::int32_t>(from) + static_cast<std::int32_t>(k * (to - from));
        result |= static_cast<std::uint32_t>(moved & 0xFF) << shift;
    }
    return result;
}

} // namespace

void FairyDust::Stop()
{
    state = -1;
    clock = 0;
    motes.Clear();
    lights.Clear();
    swirls.Clear();
}

void FairyDust::Setup(float newRate, std::uint32_t colour)
{
    Stop();
    if (IsLowDetail())
        return;
    SetWholeImage(moteSprite, FindTexture("dust2"));
    moteSprite.SetAnchor(0.5f, 0.5f);
    moteSprite.SetBlend(0, additiveTinted);
    moteSprite.SetBlend(1, passOff);

    grid.Init(0.05f, 1, gridCells, gridCells, gridCells);
    grid.SetDrag(2);
    grid.SetVorticity(0);
    grid.SetDiffusion(0);
    grid.SetWind(0, 0.033f, 0);

    const auto width = static_cast<float>(GameProcess::GetScreenWidth());
    const auto height = static_cast<float>(GameProcess::GetScreenHeight());
    // The camera shows one unit per pixel at depth 640, and the view widens in proportion to
    // depth. The volume is therefore as wide and high as the view at its far end.
    volumeSize = {width * volumeDepth / 640, height * volumeDepth / 640, volumeDepth};
    volumeOrigin = {-volumeSize.x / 2, -volumeSize.y / 2, 0};
    // Grid cells per world unit, separately for each axis.
    gridScale = {gridCells / volumeSize.x, gridCells / volumeSize.y, gridCells / volumeSize.z};
    camera.Reset(width, height, 640);

    // The motes are created once and reused. Zeroed ones are not alive, so they are free for
    // Spawn.
    for (std::int32_t i = 0; i < moteCount; ++i)
        motes.AddZeroed();
    // Swirls stand 1.5 cells apart on each axis, starting half a cell in. Random phases and speeds
    // keep them from pushing in step.
    for (float x = 0.5f; x < gridCells; x += 1.5f)
        for (float y = 0.5f; y < gridCells; y += 1.5f)
            for (float z = 0.5f; z < gridCells; z += 1.5f) {
                DustSwirl& swirl = *swirls.AddZeroed();
                swirl.cell = {x, y, z};
                for (float& phase : swirl.phases)
                    phase = twoPi * Uniform();
                for (float& speed : swirl.speeds)
                    speed = 0.1f * pi + 0.2f * pi * Uniform();
                swirl.amplitude = 0.2f + 0.1f * Uniform();
            }

    state = 0;
    clock = sourceTimer = stepTime = carry = 0;
    rate = newRate;
    baseColour = colour;
    glowFactor = 1;
    // Spreads motes of different ages through the volume before the first frame. The grid itself
    // is neither pushed nor stepped here.
    for (std::int32_t i = 0; i < prerunSteps; ++i) {
        SpawnOwed(prerunStep);
        StepAlive(prerunStep);
    }
}

void FairyDust::AddLight(float screenX, float screenY, float depthFraction, float radius, float intensity,
                         std::uint32_t colour)
{
    if (!IsActive())
        return;
    // A fraction of 0 lies 10 in front of the camera and 1 at the volume's full depth, so a light
    // never sits at depth zero.
    const float depth = 10 + depthFraction * (volumeSize.z - 10);
    Vector3 position{screenX, screenY, depth};
    camera.UnprojectToWorld(position);
    // The radius is given in pixels and grows with depth to look the same size: 100 pixels at
    // depth 1280 become 200 units.
    lights.AddCopy(DustLight{position, radius * depth / 640, intensity, colour});
}

// Takes the first free mote. When none is free the spawn is dropped, so the pool's size caps the
// dust however high the rate.
void FairyDust::Spawn(float delay)
{
    for (std::int32_t i = 0; i < motes.count; ++i) {
        DustMote& mote = motes[i];
        if (mote.alive)
            continue;
        mote.alive = true;
        // A negative age is the time still to wait; BuildInstances skips the mote until it reaches
        // zero.
        mote.age = -delay;
        mote.life = 4 + 4 * Uniform();
        const float r = Uniform();
        const float z = EaseOut(r) * volumeSize.z + volumeOrigin.z - camera.view.m43;
        Vector3 topLeft{0, 0, z};
        // The viewport's corners at the chosen depth bound the random position, so motes start
        // where they can be seen.
        Vector3 bottomRight{camera.viewportWidth, camera.viewportHeight, z};
        camera.UnprojectToWorld(topLeft);
        camera.UnprojectToWorld(bottomRight);
        // Where the view is wider than the volume, the volume's own extent is used, which keeps
        // the mote over the grid.
        if (bottomRight.x - topLeft.x > volumeSize.x) {
            topLeft.x = volumeOrigin.x;
            bottomRight.x = volumeOrigin.x + volumeSize.x;
        }
        if (bottomRight.y - topLeft.y > volumeSize.y) {
            topLeft.y = volumeOrigin.y;
            bottomRight.y = volumeOrigin.y + volumeSize.y;
        }
        const float x = topLeft.x + (bottomRight.x - topLeft.x) * Uniform();
        const float y = topLeft.y + (bottomRight.y - topLeft.y) * Uniform();
        mote.position = {x, y, z};
        for (float& angle : mote.angles)
            angle = twoPi * Uniform();
        mote.speeds[0] = 1.2f * pi + 0.8f * pi * Uniform();
        mote.speeds[1] = 1.2f * pi + 0.8f * pi * Uniform();
        mote.speeds[2] = -0.3f * pi + 0.6f * pi * Uniform();
        mote.alpha = 0.8f;
        mote.size = 0.8f + 0.7f * Uniform();
        mote.frame = static_cast<std::int32_t>(globalRng.NextUInt32() % 5);
        return;
    }
}

void FairyDust::StepMote(float dt, DustMote& mote)
{
    mote.age += dt;
    if (mote.age >= mote.life) {
        mote.alive = false;
        return;
    }
    const Vector3 offset = mote.position - volumeOrigin;
    Vector3 air;
    grid.SampleVelocity(air, {offset.x * gridScale.x, offset.y * gridScale.y, offset.z * gridScale.z});
    // The air's velocity is in cells a second, so it is divided by cells per unit: at 0.01 cells
    // per unit, a speed of 1 moves the mote 100 units a second.
    mote.position += Vector3{air.x / gridScale.x, air.y / gridScale.y, air.z / gridScale.z} * dt;
    for (std::int32_t i = 0; i < 3; ++i)
        mote.angles[i] += mote.speeds[i] * dt;
    // The first two angles drive tilt and twinkle and get a new speed after each turn, so the
    // rhythm varies. The third only spins the picture, in either direction, and keeps its speed.
    for (std::int32_t i = 0; i < 2; ++i)
        if (mote.angles[i] > twoPi) {
            mote.angles[i] -= twoPi;
            mote.speeds[i] = 0.7f * pi + 0.7f * pi * Uniform();
        }
}

void FairyDust::Update(float seconds)
{
    if (!IsActive())
        return;
    // Covers a switch to low detail while running. The dust then stays off until the next Setup.
    if (IsLowDetail()) {
        Stop();
        return;
    }
    clock += seconds;
    Pulse(seconds);
    grid.Step(seconds);
    SpawnOwed(seconds);
    // Retires motes that would expire during this frame before the steps run, since a very short
    // frame may be saved up without any step.
    for (std::int32_t i = 0; i < motes.count; ++i)
        if (motes[i].alive && motes[i].age + seconds >= motes[i].life)
            motes[i].alive = false;
    float h = seconds;
    // Frames below the shortest step collect in stepTime until one is due, and frames above the
    // longest are split into several. The lower limit also keeps the loop below from running on a
    // step of zero.
    ClampFloat(h, FluidGrid::shortestStep, FluidGrid::longestStep);
    stepTime += seconds;
    while (stepTime >= h) {
        stepTime -= h;
        StepAlive(h);
    }
    BuildInstances();
}

void FairyDust::Pulse(float dt)
{
    sourceTimer += dt;
    // Pushes come at a fixed interval; a long frame makes several and the remainder is carried
    // over.
    while (sourceTimer >= pulseSeconds) {
        sourceTimer -= pulseSeconds;
        for (std::int32_t i = 0; i < swirls.count; ++i) {
            DustSwirl& swirl = swirls[i];
            for (std::int32_t k = 0; k < 3; ++k)
                swirl.phases[k] += dt * swirl.speeds[k];
            const Vector3 push{std::sin(swirl.phases[0]), std::sin(swirl.phases[1]), std::sin(swirl.phases[2])};
            grid.AddSource(swirl.cell, push * swirl.amplitude, pulseSeconds);
        }
    }
}

void FairyDust::SpawnOwed(float dt)
{
    // The fraction of a mote is carried to the next call: at 30 a second and 0.05 s, 1.5 are due,
    // so one spawns now and two the next time.
    carry += dt * rate;
    const auto owed = static_cast<std::int32_t>(carry);
    carry -= static_cast<float>(owed);
    // Delays spread the spawns over the step: two in 0.05 s get 0 and 0.025 s. With none owed the
    // loop is skipped, and so is the division by zero.
    for (std::int32_t i = 0; i < owed; ++i)
        Spawn(static_cast<float>(i) * dt / static_cast<float>(owed));
}

void FairyDust::StepAlive(float dt)
{
    for (std::int32_t i = 0; i < motes.count; ++i)
        if (motes[i].alive)
            StepMote(dt, motes[i]);
}

float FairyDust::LightMote(const Vector3& position, std::uint32_t& colour) const
{
    float glow = 0.16f * glowFactor;
    colour = baseColour;
    for (std::int32_t i = 0; i < lights.count; ++i) {
        const DustLight& light = lights[i];
        const float distance2 = LengthSquared(position - light.position);
        const float radius2 = light.radius * light.radius;
        // Written as a negation, it also skips a light of zero radius, which would otherwise
        // divide by zero below.
        if (!(distance2 < radius2))
            continue;
        // Falls smoothly to zero at the radius: halfway out, at intensity 1, it is 0.75 squared,
        // about 0.56.
        const float inside = 1 - distance2 / radius2;
        const float k = std::min(1.0f, inside * inside * light.intensity);
        // The strongest light alone sets the glow, but the colour is drawn towards each light in
        // turn, so later ones weigh more.
        glow = std::max(glow, k);
        colour = MoveTowards(colour, light.colour, k);
    }
    return glow;
}

void FairyDust::BuildInstances()
{
    drawnCount = 0;
    const float far = volumeSize.z + volumeOrigin.z - 640;
    for (std::int32_t i = 0; i < motes.count; ++i) {
        const DustMote& mote = motes[i];
        if (!mote.alive || mote.age < 0)
            continue;
        Vector3 seen = mote.position;
        camera.view.InverseTransformPoint(seen);
        const float d = seen.z;
        if (!(d > 0))
            continue;
        // Motes nearer than 640 fade out towards the camera, so none pops away as it passes.
        float near = d / 640;
        ClampFloat(near, 0, 1);
        float fade = EaseOut(near);
        // Fades in over the first 0.1 s and out over the last 0.3 s of life: at an age of 0.05 s
        // the mote is at half strength.
        if (mote.age < 0.1f)
            fade *= mote.age / 0.1f;
        if (mote.life - mote.age < 0.3f)
            fade *= (mote.life - mote.age) / 0.3f;
        const float c1 = Cubed(std::sin(mote.angles[0]));
        const float c2 = Cubed(std::sin(mote.angles[1]));
        // Cubing keeps both values near zero for much of a turn, so the mote is mostly at the cap
        // of 1 and dips briefly, down to about 0.44 when both are at their extremes.
        const float twinkle = std::min(1.0f, (1.25f - std::fabs(c1)) * 0.6f * (1.25f - std::fabs(c2)) + 0.4f);
        const float strength = fade * mote.alpha * twinkle;
        if (std::fabs(strength) < smallestAlpha)
            continue;
        std::uint32_t colour = 0;
        const float glow = LightMote(mote.position, colour);
        // Zero at depth 640 and growing with the square of the distance from it, by at most 1: a
        // mote of size 1 is drawn at up to 2.
        float grow = (d - 640) / far;
        grow *= grow;
        ClampFloat(grow, 0, 1);
        const float scale = grow + mote.size;

        // Skipped motes take no instance, so the used ones stay packed from index 0, as Render
        // expects.
        moteSprite.SelectInstance(drawnCount++);
        moteSprite.SetPositionV3(&mote.position);
        moteSprite.SetAlpha(0, glow * strength);
        moteSprite.SetScale(scale, scale);
        // Tilts by up to 36 degrees with the same values as the twinkle, so a mote is dimmest when
        // turned furthest away.
        moteSprite.SetRotationX(c1 * 0.2f * pi);
        moteSprite.SetRotationY(c2 * 0.2f * pi);
        moteSprite.SetRotation(mote.angles[2]);
        moteSprite.SetColor(colour);
        moteSprite.SetFrame(mote.frame);
        moteSprite.Commit();
    }
}

void FairyDust::Render()
{
    if (!IsActive())
        return;
    // The instances hold world positions, so they have to be drawn inside the camera's view, which
    // is ended again for whatever is drawn next.
    BeginCameraView(camera, 100000);
    RenderInstances(moteSprite, drawnCount);
    EndCameraView();
}
