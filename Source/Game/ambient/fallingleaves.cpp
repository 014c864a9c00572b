/*
 * Keeps a fixed pool of leaves and reuses the dead ones. Setup fills the pool with dead leaves,
 * and SetSource then gives the drift that Spawn bends into a velocity for each new leaf. Update
 * turns elapsed time into births, moves the living leaves in bounded steps, and ends by writing
 * the visible ones into sprite instances. Render draws the instances left by the last Update and
 * moves nothing itself. The state gates both: negative makes them return at once, and 0 asks the
 * next Update for a pre-run.
 */
#include "Game/ambient/fallingleaves.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/ambient/ambienthelpers.h"
#include "Game/effects/cameraview.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float smallestLeafScale = 0.06f;

float Between(const Vector2& range) { return globalRng.RandomFloat(range.x, range.y); }

// A unit vector at right angles to the unit vector u; zero when none is found.
Vector3 Across(const Vector3& u)
{
    // The dot product with u cancels term by term, so the result is at right angles: (1, 0, 0)
    // gives (0, 0, 1). When the three components are equal, every term is zero and there is no
    // axis.
    return Normalized({u.y * u.y - u.x * u.z, u.z * u.z - u.x * u.y, u.x * u.x - u.y * u.z});
}

} // namespace

void FallingLeaves::Stop()
{
    state = -1;
    clock = 0;
}

void FallingLeaves::Setup(const FRect* newArea, const Vector2* newDepthRange, const Vector2* newLifeRange,
                          float newRate, bool prerun)
{
    area = *newArea;
    depthRange = *newDepthRange;
    lifeRange = *newLifeRange;
    rate = newRate;
    camera.Reset(static_cast<float>(GameProcess::GetScreenWidth()), static_cast<float>(GameProcess::GetScreenHeight()),
                 640);
    leafImage.Set(FindTexture("leaves"), 0, 0, 32, 64, 5, 5, 1);
    leafSprite.SetImageInfo(&leafImage);
    leafSprite.SetAnchor(0.5f, 0.5f);
    leafSprite.SetBlend(0, alphaBlend);
    leafSprite.SetBlend(1, passOff);
    leaves.Clear();
    // A zeroed leaf has alive false, so the whole pool starts out free for Spawn.
    for (std::int32_t i = 0; i < leafCount; ++i)
        leaves.AddZeroed();
    clock = carry = stepTime = 0;
    alpha = 1;
    // The source is reset here, so a SetSource made before Setup would be lost.
    baseVelocity = {};
    spread = 0;
    flutter = 1;
    drawnCount = 0;
    state = prerun ? 0 : 1;
}

void FallingLeaves::SetSource(const Vector3* velocity, float newSpread, float newFlutter)
{
    baseVelocity = *velocity;
    spread = newSpread;
    flutter = newFlutter;
}

void FallingLeaves::SetImage(const ImageInfo* image)
{
    // The sprite is given the member, not the caller's pointer. Setup puts the default image back,
    // so call this after it.
    leafImage = *image;
    leafSprite.SetImageInfo(&leafImage);
}

void FallingLeaves::Spawn(float delay)
{
    for (std::int32_t i = 0; i < leaves.count; ++i) {
        Leaf& leaf = leaves[i];
        if (leaf.alive)
            continue;
        leaf.alive = true;
        // A negative age is a countdown: StepLeaf lets it rise to zero before the leaf moves or
        // shows.
        leaf.age = -delay;
        leaf.life = Between(lifeRange);
        const float z = Between(depthRange);
        // The area's corners are carried out to this leaf's depth, so births fill the same screen
        // rectangle whether the leaf is near or far.
        Vector3 topLeft{area.x, area.y, z};
        Vector3 bottomRight{area.x + area.width, area.y + area.height, z};
        camera.UnprojectToWorld(topLeft);
        camera.UnprojectToWorld(bottomRight);
        const float x = topLeft.x + (bottomRight.x - topLeft.x) * Uniform();
        const float y = topLeft.y + (bottomRight.y - topLeft.y) * Uniform();
        leaf.position = {x, y, z};

        const float speed = Length(baseVelocity);
        const Vector3 direction = Normalized(baseVelocity);
        Vector3 heading = direction;
        // The first turn tips the heading off the wind by up to spread, and the second swings it
        // to a random side, so headings fill a cone around the wind. The length is put back
        // afterwards, so each leaf keeps the full source speed.
        Vector3::RotateAroundAxis(spread * Uniform(), Across(direction), heading);
        Vector3::RotateAroundAxis(twoPi * Uniform(), direction, heading);
        leaf.velocity = heading * speed;

        for (float& angle : leaf.angles)
            angle = twoPi * Uniform();
        leaf.speeds[0] = 1.2f * pi + 0.8f * pi * Uniform();
        leaf.speeds[1] = 1.2f * pi + 0.8f * pi * Uniform();
        leaf.speeds[2] = -0.8f * pi + 1.6f * pi * Uniform();
        leaf.swingSpeed = 0.6f * pi + 0.3f * pi * Uniform();
        if (Uniform() < 0.5f)
            leaf.swingSpeed = -leaf.swingSpeed;
        leaf.alpha = 1;
        leaf.size = 2 + Uniform();
        leaf.frame =
            leafImage.frameCount > 1 ? static_cast<std::int32_t>(globalRng.NextUInt32() % leafImage.frameCount) : 0;
        return;
    }
}

void FallingLeaves::StepLeaf(float dt, Leaf& leaf)
{
    leaf.age += dt;
    if (leaf.age >= leaf.life) {
        leaf.alive = false;
        return;
    }
    if (leaf.age < 0)
        return;
    const float swing = clock * 0.5f * leaf.swingSpeed + leaf.angles[2];
    // c runs from 0 to 1, so the tilt runs from 20 degrees at c = 1 to 110 degrees at c = 0. Past
    // 90 degrees the wobble points partly against the drift and holds the leaf back.
    const float c = 0.5f + 0.5f * std::cos(swing);
    const float tilt = (1 - c * c) * pi / 2 + DegToRad(20);
    const float speed = Length(leaf.velocity);
    const Vector3 direction = Normalized(leaf.velocity);
    Vector3 wobble = direction;
    Vector3::RotateAroundAxis(tilt, Across(direction), wobble);
    Vector3::RotateAroundAxis(clock * leaf.swingSpeed + leaf.angles[2], direction, wobble);
    wobble = wobble * (std::sin(tilt) * flutter * speed);
    leaf.position += (leaf.velocity + wobble) * dt;
    for (std::int32_t i = 0; i < 3; ++i)
        leaf.angles[i] += leaf.speeds[i] * dt;
    for (std::int32_t i = 0; i < 2; ++i)
        if (leaf.angles[i] > twoPi) {
            // Taking off a whole turn does not show, and each finished tumble draws a new speed
            // between a quarter turn and a full turn per second.
            leaf.angles[i] -= twoPi;
            leaf.speeds[i] = 0.5f * pi + 1.5f * pi * Uniform();
        }
}

void FallingLeaves::StepAlive(float dt)
{
    for (std::int32_t i = 0; i < leaves.count; ++i)
        if (leaves[i].alive)
            StepLeaf(dt, leaves[i]);
}

void FallingLeaves::Update(float seconds)
{
    if (!IsActive())
        return;
    clock += seconds;
    if (state == 0) {
        state = 1;
        for (float t = 0; t < prerunSeconds; t += prerunStep) {
            carry += prerunStep * rate;
            const auto owed = static_cast<std::int32_t>(carry);
            carry -= static_cast<float>(owed);
            // Births are spaced evenly through the step so that they do not come in bursts.
            for (std::int32_t i = 0; i < owed; ++i)
                Spawn(static_cast<float>(i) * prerunStep / static_cast<float>(owed));
            StepAlive(prerunStep);
        }
    }
    // The fraction of a leaf is carried over: at 20 per second and 0.02 s frames, 0.4 is added
    // each time, so the third frame reaches 1.2, bears one leaf and keeps 0.2.
    carry += seconds * rate;
    const auto owed = static_cast<std::int32_t>(carry);
    carry -= static_cast<float>(owed);
    // A random wait of up to one and a half birth intervals hides the regular rhythm. With a zero
    // rate nothing is owed, so the division is not reached.
    for (std::int32_t i = 0; i < owed; ++i)
        Spawn(Uniform() * 1.5f / rate + static_cast<float>(i) * seconds / static_cast<float>(owed));
    for (std::int32_t i = 0; i < leaves.count; ++i)
        if (leaves[i].alive && leaves[i].age + seconds >= leaves[i].life)
            leaves[i].alive = false;
    float h = seconds;
    // A 0.11 s frame becomes three steps of 1/30 s with 0.01 s left for later. The lower bound
    // also ends the loop below when seconds is 0, as a zero step would never use up stepTime.
    ClampFloat(h, 1.0f / 120, 1.0f / 30);
    stepTime += seconds;
    while (stepTime >= h) {
        stepTime -= h;
        StepAlive(h);
    }
    BuildInstances();
}

void FallingLeaves::BuildInstances()
{
    drawnCount = 0;
    for (std::int32_t i = 0; i < leaves.count; ++i) {
        const Leaf& leaf = leaves[i];
        if (!leaf.alive || leaf.age < 0)
            continue;
        // Fades in over the first 0.2 s and out over the last 0.3 s, so 0.15 s before its end a
        // leaf is at half strength.
        float fade = std::min(leaf.age / 0.2f, 1.0f);
        if (leaf.life - leaf.age < 0.3f)
            fade *= (leaf.life - leaf.age) / 0.3f;
        const float shown = alpha * leaf.alpha * fade;
        if (std::fabs(shown) < smallestAlpha)
            continue;
        // Cubing keeps small tilts small, so a leaf lies nearly flat to the view most of the time
        // and then flips quickly: a sine of 0.5 gives 9 degrees of the possible 72.
        const float c1 = Cubed(std::sin(leaf.angles[0]));
        const float c2 = Cubed(std::sin(leaf.angles[1]));
        Vector3 seen = leaf.position;
        camera.view.InverseTransformPoint(seen);
        float size = leaf.size;
        // Holds distant leaves at a least size on the screen. With a focal length of 640 and depth
        // 32000, size 2 would show at 0.04, so it is raised to 3. Leaves behind the camera are
        // left alone.
        if (seen.z > 0 && size * camera.focalLength / seen.z < smallestLeafScale)
            size = smallestLeafScale * seen.z / camera.focalLength;

        // The index moves on only for leaves that are drawn, so the instances stay packed from 0
        // to drawnCount.
        leafSprite.SelectInstance(drawnCount++);
        leafSprite.SetPositionV3(&leaf.position);
        leafSprite.SetAlpha(0, shown);
        leafSprite.SetScale(size, size);
        leafSprite.SetRotationX(c1 * 0.4f * pi);
        leafSprite.SetRotationY(c2 * 0.4f * pi);
        leafSprite.SetRotation(leaf.angles[2]);
        leafSprite.SetFrame(leaf.frame);
        leafSprite.Commit();
    }
}

void FallingLeaves::Render()
{
    if (!IsActive())
        return;
    BeginCameraView(camera, 100000);
    RenderInstances(leafSprite, drawnCount);
    EndCameraView();
}
