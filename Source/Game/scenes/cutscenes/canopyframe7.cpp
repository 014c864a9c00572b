/*
 * Animates a tilted ring of shards, each with a particle glow and a ribbon leading to a common
 * target point. Load creates shard, ribbon and glow group under the same index, and Update relies
 * on that match. For each index MoveShard comes first, because the place it returns is where
 * BuildRibbon starts the ribbon. Sizes are given in screen-like units and multiplied by depth /
 * focalLength to become world units.
 */
#include "Game/scenes/cutscenes/canopyframe7.h"

#include "Game/effects/effecthelpers.h"
#include "Game/scenes/cutscenes/frameeffects.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Graphics/color.h"
#include "Strevan/Resources/resourceloader.h"

#include <cmath>

void CanopyFrame7::SetUpGlow(float scale)
{
    SetShaderImage(glowShader, "glow");
    glowShader.SetPivot(0.5f, 0.5f);
    glowShader.SetBlend(0, additiveTinted);
    glowShader.SetLife(0.7f, 1.2f);
    glowShader.SetCenter(0, 0, 0);
    glowShader.SetSphere(8 * scale, false);
    glowShader.SetSpeed(30 * scale, 50 * scale);
    glowShader.SetDirectionFromPoint(0, 0, 0, true);
    glowShader.SetAttractToStart(100 * scale, 100 * scale);
    SetScreenSpin(glowShader, 0, pi, -0.628319f, 0.628319f);
    glowShader.SetSize(1.5f * scale, 2.5f * scale);
    glowShader.SetColors(0xFFFF7770, 0xFFA17CFF);
    AddKeys(glowShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.8f}, {0.5f, 0.8f}, {1, 0}});
    AddKeys(glowShader, &ParticleShader0::AddSizeKey, {{0, 0}, {1, 1}});
    glow.Reset();
    glow.SetDepth(2);
    depthLayers.Add(&glow);
}

void CanopyFrame7::Load(float newStart, float newEnd)
{
    ICutsceneFrame::Load(newStart, newEnd);
    // MoveShard and BuildRibbon divide depth by this: 20000 / 640 makes one unit 31.25 world
    // units, so changing it rescales shards and ribbons.
    camera.focalLength = 640;
    FrameSprite& panel = AddSpriteInDepth("cs.canopy.panel6", 3, ScreenWidth() / 2, ScreenHeight() / 2, depth, 0);
    panel.sprite.SetAnchor(0.5f, 0.5f);
    panel.alpha0 = 1;
    FrameSprite& enchantress = AddSpriteInDepth("cs.canopy.enchantress7", 3, 561, 213, depth, 5);
    enchantress.alpha0 = 1;
    SetUpGlow(enchantress.scaleX);

    shards.Clear();
    ribbons.Clear();
    ITexture* shardImage = FindTexture("cs.canopy.soulshard");
    for (std::int32_t i = 0; i < shardCount; ++i) {
        Sprite& shard = *shards.Add();
        shard.SetImageRect(shardImage, 0, 0, 44, 128);
        shard.SetBlend(1, additiveBlend);
        shard.SetAnchor(0.5f, 0.5f);
        shard.SetDepth(1);
        depthLayers.Add(&shard);
        Ribbon& ribbon = *ribbons.Add();
        ribbon.Reset();
        ribbon.SetTexture(ResourceLoader::Instance()->FindPicture("hint_ribbon"));
        ribbon.SetBlend(additiveTinted);
        ribbon.SetDepth(3);
        depthLayers.Add(&ribbon);
        // The groups share one shader and differ by the offset and alpha that MoveShard sets for
        // group i.
        glow.SetShader(i, &glowShader);
        AddEmissionSource(glow, i, 12, 16);
    }
    MarkLoaded();
}

Vector3 CanopyFrame7::MoveShard(std::int32_t i, float t, float a, const Vector3& centre)
{
    const float h = Clamped01(t * 0.5f);
    const float f = depth / camera.focalLength;
    // Spaces the shards evenly, 72 degrees apart; shard 2 starts at 144 degrees.
    const float b = twoPi * static_cast<float>(i) / shardCount;
    // The radius breathes by 16 each way, out of step between shards because b is in the phase. At
    // a factor of 31.25 that swing is 500 world units on a base of 1875.
    const float r = (EaseOut(h) * 20 + 60 + 16 * std::sin(b + 0.47123894f * t + pi)) * f;
    Vector3 arm{r, 0, 0};
    Vector3::RotateAroundAxis(b + 0.18849556f * t, Vector3{0, 0, 1}, arm);
    // Tilts the ring by 63 degrees after the spin about z. In the opposite order every arm would
    // keep one z and the ring would face along the z axis instead of reaching into depth.
    Vector3::RotateAroundAxis(1.0995574f, Vector3{0, 1, 0}, arm);
    const Vector3 place = centre + arm;

    Sprite& shard = shards[i];
    shard.SetAlpha(0, 0.7f * a);
    shard.SetAlpha(1, 0.5f + 0.3f * std::cos(7.853982f * t));
    shard.SetScale(0.4f * f, 0.4f * f);
    const float sway = DegToRad(12) * std::sin(0.9424779f * t);
    // Even and odd shards lean opposite ways, by at most 12 degrees.
    shard.SetRotation(i % 2 == 0 ? -sway : sway);
    shard.SetPositionV3(&place);
    shard.Commit();

    glow.SetGroupAlpha(i, a);
    glow.SetGroupOffset(i, place.x, place.y, place.z);
    return place;
}

void CanopyFrame7::BuildRibbon(std::int32_t i, float t, float a, const Vector3& from, const Vector3& to)
{
    const float f = depth / camera.focalLength;
    const float b = twoPi * static_cast<float>(i) / shardCount;
    const Vector3 span = to - from;
    const Vector3 along = Normalized(span);
    const Vector3 eye = CameraPosition();
    Ribbon& ribbon = ribbons[i];
    ribbon.BeginVertices(2, ribbonColumns);
    for (std::int32_t k = 0; k < ribbonColumns; ++k) {
        const float u = static_cast<float>(k) / (ribbonColumns - 1);
        Vector3 bulgeDirection = along;
        Vector3::RotateAroundAxis(pi / 2, Vector3{0, 1, 0}, bulgeDirection);
        // Winds the bulge round the span: 270 degrees from end to end, one full turn in 5 seconds,
        // and b keeps the five ribbons out of phase.
        Vector3::RotateAroundAxis(4.712389f * u - 1.2566371f * t + b, along, bulgeDirection);
        const float g = 1 - RaisedCosine(twoPi * u);
        const Vector3 point = from + u * span + bulgeDirection * ((1 - g * g) * 12 * f);
        // Tapers from 32 units at the shard (u = 0) to 8 at the target (u = 1).
        const float width = ((1 - u) * (1 - u) * 24 + 8) * f;
        // Perpendicular to both the line of sight and the ribbon, so the strip turns its flat side
        // to the camera. It is halved because it is applied to both sides of the point.
        const Vector3 across = Normalized(Cross(point - eye, along)) * (width / 2);
        const float shade = RaisedCosine(twoPi * u - twoPi * t);
        // The first and last columns are fully transparent, so the ribbon fades out over its end
        // segments instead of stopping at a hard edge.
        const float e = k == 0 || k == ribbonColumns - 1 ? 0 : a;
        const std::uint32_t colour =
            Color::Lerp(Color::WithAlpha(0xD492FF, e * 0.75f), Color::WithAlpha(0xB8D3FF, e * 0.75f), shade * shade);
        SetRibbonColumn(ribbon, k, point - across, point + across, u - 0.5f * t, 1, colour);
    }
    ribbon.EndVertices();
    ribbon.Upload();
}

void CanopyFrame7::Update(float seconds)
{
    const float p = Progress();
    const float t = LocalTime();
    timer += seconds;
    if (StartReached())
        Activate(1.6f, 600, 344);
    if (t > 0)
        zoomWeight = EaseInOut(EaseOut(p));
    const float a = Clamped01(t);
    SetSpriteAlphas(a, sprites.count);

    Vector3 centre;
    Vector3 target;
    // Both points are chosen on the screen and turned into world points anew at each update.
    Unproject(430, 274, depth, centre);
    Unproject(582, 236, depth, target);
    for (std::int32_t i = 0; i < shardCount; ++i) {
        const Vector3 place = MoveShard(i, t, a, centre);
        BuildRibbon(i, t, a, place, target);
    }
    StopAfterEnd();
    // Runs after the loop, so the emitter already has this update's group offsets and alphas.
    glow.Update(seconds);
    CommitSprites();
}
