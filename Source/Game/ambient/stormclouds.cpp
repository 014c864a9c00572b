/*
 * Keeps a population of clouds circling a centre and lights them with bursts of flashes. Setup
 * fills the sky by simulating until a first cloud expires. Update turns the ring, spawns clouds,
 * may start a burst and steps flashes and bolts before it lights and draws the clouds, so that
 * they show this frame's flashes. A drawn cloud's place in the list becomes its layer depth, and
 * Flash uses the same count to slot a bolt between clouds. Setup zeroes the thunder volume, so the
 * owner must write it afterwards.
 */
#include "Game/ambient/stormclouds.h"

#include "Game/core/soundeffects.h"
#include "Game/effects/cameraview.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Graphics/color.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr std::uint32_t litTop = 0xFF96DBFF;
constexpr std::uint32_t litBottom = 0xFF5AB5D0;
constexpr std::int32_t thunderCount = 4;

std::uint32_t RandomBelow(std::uint32_t n) { return globalRng.NextUInt32() % n; }

// (x, z) shortened to at most the length.
void Shorten(float& x, float& z, float longest)
{
    // One factor for both keeps the direction: (30000, 40000) held to 25000 becomes (15000,
    // 20000).
    const float length = std::sqrt(x * x + z * z);
    if (length > longest) {
        x *= longest / length;
        z *= longest / length;
    }
}

// Rises over the first third of the life and falls over the last.
float Fade(float t)
{
    // Both slopes exceed 1 in the middle third and are clamped there; a sixth of the life gives
    // 0.5.
    float fade = t <= 0.5f ? 3 * t : 3 * (1 - t);
    ClampFloat(fade, 0, 1);
    return fade;
}

void Recolour(Sprite& sprite, std::int32_t pass, std::uint32_t top, std::uint32_t bottom, std::uint32_t alphaByte)
{
    for (std::int32_t corner = 0; corner < 4; ++corner) {
        SpriteVertex vertex;
        sprite.GetVertex(pass, corner, &vertex);
        vertex.colour = Color::WithAlphaByte(corner < 2 ? top : bottom, alphaByte);
        sprite.SetVertex(pass, corner, vertex);
    }
}

} // namespace

void StormClouds::Stop()
{
    state = -1;
    clock = 0;
    clouds.Clear();
    flashes.Clear();
}

void StormClouds::Setup(const Camera& newCamera, const Vector3& point, std::uint32_t newColourA,
                        std::uint32_t newColourB)
{
    Stop();
    colourA = newColourA;
    colourB = newColourB;
    camera = newCamera;
    centre = point;
    camera.UnprojectToWorld(centre);

    state = 0;
    cloudRate = cloudsPerSecond;
    accumulator = 0;
    clock = 0;
    nextBurst = Uniform(2, 3);
    layerAngle = 0;
    thunderVolume = 0;
    lastThunder = 0;

    SetGridImage(cloudSprite, FindTexture("clouds"), 256, 256, 6, 4, 2);
    cloudSprite.SetBlend(0, tintedBlend);
    cloudSprite.SetBlend(1, additiveTinted);
    cloudSprite.SetAnchor(0.5f, 0.5f);
    for (std::int32_t i = 0; i < flashCount; ++i) {
        StormFlash& flash = *flashes.AddZeroed();
        // Left zeroed, a flash would be in state 0 and start to brighten.
        flash.state = -1;
    }

    // The layers are given the addresses of the items and bolts, so they are emptied first and
    // refilled once those exist.
    layers.Clear();
    cloudItems.Clear();
    for (std::int32_t i = 0; i < cloudItemCount; ++i) {
        SpriteLayer& item = *cloudItems.Add();
        item.SetVisible(false);
        layers.Add(&item);
    }
    bolts.Create(boltCount, 0);
    for (std::int32_t i = 0; i < bolts.elements.count; ++i)
        layers.Add(bolts.elements[i]);

    // Prewarms in about 47 to 60 steps, each owing 1.8 clouds, until one reaches its life of 7 to
    // 9 seconds. Without a positive cloud rate it would not end. The return leaves Setup itself,
    // so further setup belongs above; the expired cloud is removed by the next Update.
    for (;;) {
        SpawnOwed(prewarmStep);
        for (std::int32_t i = clouds.head; i != -1; i = clouds.node(i).next) {
            StormCloud& cloud = clouds[i];
            cloud.age += prewarmStep;
            cloud.spin += cloud.spinRate * prewarmStep;
            cloud.scale += cloud.growth * prewarmStep;
            if (cloud.age >= cloud.life)
                return;
        }
    }
}

void StormClouds::SpawnOwed(float seconds)
{
    accumulator += seconds * cloudRate;
    const auto owed = static_cast<std::int32_t>(accumulator);
    // The fraction is carried over: 1.8 spawns one and keeps 0.8, and the next 1.8 makes 2.6,
    // which spawns two.
    accumulator -= static_cast<float>(owed);
    for (std::int32_t i = 0; i < owed; ++i)
        SpawnCloud();
}

Vector3 StormClouds::TurnedAboutCentre(const Vector3& base) const
{
    Matrix4 turn;
    turn.RotateAboutY(layerAngle);
    Vector3 turned = base;
    turn.TransformVector(turned);
    return centre + turned;
}

void StormClouds::SpawnCloud()
{
    StormCloud cloud{};
    cloud.tilt = Uniform(0, DegToRad(54));
    cloud.spinRate = Uniform(0, 0.04712389f);
    cloud.life = Uniform(7, 9);
    cloud.alpha = Uniform(0.75f, 1);
    cloud.scale = 60;
    cloud.frame = static_cast<std::int32_t>(RandomBelow(6));
    cloud.flip = RandomBelow(2) != 0;
    // At least 3900 on both axes before shortening, which keeps the middle of the ring clear; a
    // corner of (26000, 26000) is pulled in to about 18385 each.
    float a = Uniform(3900, 26000);
    a *= RandomBelow(2) ? -1 : 1;
    float b = Uniform(3900, 26000);
    b *= RandomBelow(2) ? -1 : 1;
    Shorten(a, b, 26000);
    cloud.base = {a, Uniform(-2000, 2000), b};
    cloud.world = TurnedAboutCentre(cloud.base);

    std::int32_t before = clouds.head;
    // Walks past the clouds farther away, so the new one goes in before the first that is as near
    // or nearer.
    while (before != -1 && clouds[before].world.z > cloud.world.z)
        before = clouds.node(before).next;
    clouds[clouds.InsertBefore(before)] = cloud;
}

void StormClouds::Update(float seconds)
{
    if (!IsActive())
        return;
    clock += seconds;
    // One turn takes 125 seconds. Set before SpawnOwed, which places new clouds by this angle.
    layerAngle = clock * 0.016f * pi;
    SpawnOwed(seconds);
    nextBurst -= seconds;
    if (nextBurst < 0 && flashes.count > 0)
        StartBurst();
    StepFlashes(seconds);
    for (std::int32_t i = 0; i < bolts.elements.count; ++i)
        if (bolts.elements[i]->IsActive())
            bolts.elements[i]->Update(seconds);
    // DrawCloud shows again the items it fills; the rest stay hidden.
    for (std::int32_t i = 0; i < cloudItems.count; ++i)
        cloudItems[i].SetVisible(false);

    std::int32_t drawn = 0;
    for (std::int32_t i = clouds.head; i != -1;) {
        StormCloud& cloud = clouds[i];
        cloud.age += seconds;
        if (cloud.age < 0) {
            i = clouds.node(i).next;
            continue;
        }
        if (cloud.age >= cloud.life) {
            i = clouds.Remove(i);
            continue;
        }
        cloud.spin += seconds * cloud.spinRate;
        cloud.scale += seconds * cloud.growth;
        cloud.world = TurnedAboutCentre(cloud.base);
        const float sum = LightAt(cloud.world);
        // Light jumps up with a flash at once but fades by itself, from 1 to 0 in about 0.28
        // seconds. The clamp catches a sum above 1 and a last step below 0.
        if (cloud.light < sum)
            cloud.light = sum;
        else
            cloud.light -= seconds * (6 * cloud.light + 1.4f);
        ClampFloat(cloud.light, 0, 1);
        // At 12 clouds a second living at most 9 seconds, about 108 are alive, well under the 300
        // items.
        if (drawn < cloudItemCount)
            DrawCloud(cloud, Fade(cloud.age / cloud.life), drawn++);
        i = clouds.node(i).next;
    }
}

void StormClouds::StartBurst()
{
    // Bursts come quickly near clock 0, 20, 40 ... and slowly near 10, 30 ...
    const float g = 0.5f + 0.5f * std::cos(pi * clock / 10);
    const float e = 1 - g * g;
    // At clock 5, g is 0.5 and e is 0.75, so the wait is 3.5 to 7.5 seconds.
    nextBurst = Uniform(4 * e + 0.5f, 8 * e + 1.5f);
    std::int32_t k = 0;
    float delaySum = 0;
    for (std::int32_t i = 0; i < flashes.count; ++i) {
        StormFlash& flash = flashes[i];
        // Busy flashes are skipped; with all four busy the burst brings nothing, but the next one
        // is already timed.
        if (flash.state != -1)
            continue;
        flash.state = 0;
        flash.hold = 0;
        // The wait is counted in brightness, which climbs by 12.5 a second: -1 delays the flash by
        // 0.08 seconds.
        flash.brightness = -delaySum;
        flash.intensity = 1 + Uniform(0, 1) * Uniform(0, 1);
        flash.flickersLeft = static_cast<std::int32_t>(RandomBelow(3)) + 2;
        float x = Uniform(-20000, 20000);
        float z = Uniform(-20000, 20000);
        Shorten(x, z, 20000);
        flash.position = centre + Vector3{x, 0, z};
        Flash(flash.position, static_cast<float>(k) * 0.1f);
        ++k;
        delaySum += Uniform(0.5f, 1.5f);
        const bool enough = Uniform(0, 1) < 0.4f;
        if (enough || k > 2)
            break;
    }
}

void StormClouds::StepFlashes(float seconds)
{
    for (std::int32_t i = 0; i < flashes.count; ++i) {
        StormFlash& flash = flashes[i];
        if (flash.state == 0) {
            flash.brightness += seconds / 0.08f;
            if (flash.brightness > 1) {
                flash.brightness = 1;
                flash.state = 1;
                flash.hold = Uniform(0.03f, 0.09f);
                const bool longer = Uniform(0, 1) < 0.2f;
                // The longer hold outlasts the 0.1 seconds of dimming, so the flash goes fully
                // dark before it flickers again.
                if (longer && flash.flickersLeft > 2)
                    flash.hold += Uniform(0.1f, 0.18f);
                --flash.flickersLeft;
            }
        } else if (flash.state == 1) {
            flash.hold -= seconds;
            // The next flicker rises from wherever the brightness has fallen to; with none left it
            // dims to 0 and goes idle.
            if (flash.hold <= 0 && flash.flickersLeft > 0)
                flash.state = 0;
            flash.brightness -= seconds / 0.1f;
            if (flash.brightness < 0) {
                flash.brightness = 0;
                if (flash.flickersLeft <= 0)
                    flash.state = -1;
            }
        }
    }
}

float StormClouds::LightAt(const Vector3& point) const
{
    float sum = 0;
    for (std::int32_t i = 0; i < flashes.count; ++i) {
        const StormFlash& flash = flashes[i];
        if (flash.state < 0 || flash.brightness < 0)
            continue;
        const float d2 = LengthSquared(point - flash.position);
        // Inverse square: a full flash of intensity 1 gives 0.2 at distance 15000 and 1 at about
        // 6700. The nearness test avoids dividing by almost 0.
        sum += d2 <= 10 ? flash.brightness : flash.brightness * flash.intensity * 0.2f * 225000000 / d2;
    }
    return sum;
}

void StormClouds::DrawCloud(StormCloud& cloud, float fade, std::int32_t n)
{
    const std::uint32_t top = Color::Lerp(colourA, litTop, cloud.light);
    const std::uint32_t bottom = Color::Lerp(colourB, litBottom, cloud.light * 0.25f);
    cloudSprite.SelectInstance(n);
    cloudSprite.SetFrame(cloud.frame);
    cloudSprite.SetPositionV3(&cloud.world); // turned into the camera's space once, when drawn
    cloudSprite.SetScale(2.25f * cloud.scale, cloud.scale);
    cloudSprite.SetAlpha(0, cloud.alpha * fade);
    cloudSprite.SetAlpha(1, cloud.light);
    cloudSprite.SetRotationX(cloud.tilt);
    cloudSprite.SetRotation(cloud.spin);
    cloudSprite.SetFlipX(cloud.flip);
    cloudSprite.Commit();
    // Written after Commit, to replace the corner colours. With alpha 0.75, fade 0.5 and light 0.5
    // the alpha bytes are 95 here and 47 in the additive pass.
    Recolour(cloudSprite, 0, top, bottom, static_cast<std::uint32_t>(cloud.alpha * 255 * fade));
    Recolour(cloudSprite, 1, top, bottom, static_cast<std::uint32_t>(cloud.light * 255 * cloud.alpha * fade));

    SpriteLayer& item = cloudItems[n];
    item.sprite = &cloudSprite;
    item.instance = n;
    item.SetDepth(static_cast<float>(n));
    item.SetVisible(true);
}

void StormClouds::Flash(const Vector3& position, float delay)
{
    Lightning* bolt = bolts.Acquire();
    // With no bolt free the strike has no thunder either, though its flash still lights the
    // clouds.
    if (!bolt)
        return;
    const float reach = Uniform(0.7f, 1.0f) * 8000;
    const float angle = Uniform(0, twoPi);
    // The z offset is cut to a tenth, 800 at most, so the bolt stays close to the one depth it is
    // sorted by.
    const Vector3 end = position + Vector3{std::cos(angle) * reach, 25000, std::sin(angle) * reach * 0.1f};

    // Never the same thunder twice in a row.
    lastThunder = (lastThunder + 1 + static_cast<std::int32_t>(RandomBelow(3))) % thunderCount;
    char thunder[32];
    std::snprintf(thunder, sizeof thunder, "sfx.lightning%d", lastThunder + 1);
    PlaySfxEx(thunder, thunderVolume, centrePan, delay);

    bolt->Build(&position, &end, 0xFF24A3DE, 0xFF6AF3FF, 0.25f, 1, 2, 0.3f, delay, false);
    bolt->SetFlickerFrequency(Uniform(20, 50));
    bolt->SetWidth(400, 100);
    bolt->SetFadeTimes(0.1f, 0.1f);
    bolt->SetFlareAlpha(0.4f);

    // Between the clouds in front of its start and those behind.
    std::int32_t counted = 0;
    for (std::int32_t i = clouds.head; i != -1; i = clouds.node(i).next) {
        const StormCloud& cloud = clouds[i];
        if (cloud.age < 0)
            continue;
        if (cloud.world.z < position.z) {
            // With three clouds counted, 2.5 falls between items 2 and 3.
            bolt->SetDepth(static_cast<float>(counted) - 0.5f);
            return;
        }
        ++counted;
    }
}

void StormClouds::Render()
{
    if (!IsActive())
        return;
    BeginCameraView(camera, 300000);
    // A strike can give a bolt a new depth, so the order is renewed before each drawing.
    layers.Sort(true);
    layers.Render();
    EndCameraView();
}
