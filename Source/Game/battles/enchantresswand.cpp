/*
 * Carries points between screen and world to place the wand sprite and to aim its bolts. A bolt's
 * start goes from the wand's world position to the screen and back out at another depth, so it
 * keeps the wand's pixel. SetUpWand comes first: the later calls rely on the position and blend it
 * gives the sprite.
 */
#include "Game/battles/enchantresswand.h"

#include "Engine/layermanager.h"
#include "Engine/sprite.h"
#include "Game/effects/effecthelpers.h"
#include "Game/effects/lightning.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/mathutil.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr std::uint32_t boltStart = 0xFFFF7855;
constexpr std::uint32_t boltEnd = 0xFF7EFAFF;

} // namespace

Vector3 ScreenPoint(const Camera& camera, const Vector3& world)
{
    Vector3 p = world;
    camera.ProjectToScreen(p);
    return p;
}

Vector3 WorldPoint(const Camera& camera, float x, float y, float depth)
{
    Vector3 p{x, y, depth};
    camera.UnprojectToWorld(p);
    return p;
}

void SetUpWand(Sprite& wand, const Camera& camera, float focalLength, LayerManager& layers)
{
    SetWholeImage(wand, FindTexture("nav.wand"));
    wand.SetBlend(1, additiveBlend);
    wand.SetAnchor(0.103515625f, 0.1171875f);
    wand.SetAlpha(0, 1);
    wand.SetScale(1, 1);
    const Vector3 at = WorldPoint(camera, 916, 516, focalLength);
    wand.SetPositionV3(&at);
    layers.Add(&wand);
}

void StepWand(Sprite& wand, bool shown, float clock)
{
    if (shown) {
        wand.SetAlpha(0, 1);
        // The glow swings between 0 and 0.6, once every 2 / 0.6 = 3.3 seconds of the clock.
        wand.SetAlpha(1, 0.3f + 0.3f * std::cos(0.6f * pi * clock));
    } else {
        wand.SetAlpha(0, 0);
    }
    wand.SetDepth(-20);
    wand.Commit();
}

void BuildWandBolt(Lightning& bolt, const Sprite& wand, const Camera& camera, const Vector3& screenTarget,
                   float jag, float hold, float delay)
{
    Vector3 tip;
    wand.GetPosition(&tip);
    const Vector3 seen = ScreenPoint(camera, tip);
    // Only the pixel of the tip is kept; its own depth is dropped for 12000.
    const Vector3 from = WorldPoint(camera, seen.x, seen.y, 12000);
    const Vector3 to = WorldPoint(camera, screenTarget.x, screenTarget.y, 40000);
    bolt.Build(&from, &to, boltStart, boltEnd, jag, 1, 2, hold, delay, true);
    bolt.SetTransform(camera);
    bolt.SetWidth(150, 200);
    bolt.SetDepth(20);
}
