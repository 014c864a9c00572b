/*
 * Lays out the fight in world units: the dragon with its ice, two feathers, the wall of fire, the
 * aura, the shared effects and the fireballs with emitters of their own. Everything is placed from
 * the dragon's position, and pixel lengths become world lengths through the scale its depth gives,
 * so that position is set first. Layers and emitters are handed the addresses of members and pool
 * items, which must therefore stay put while the scene lives. The sprites start invisible; the
 * stepping code later raises their alpha and re-aims some of the shaders built here.
 */
#include "Game/battles/phoenixdragon.h"

#include "Engine/Win32/gameprocess.h"
#include "Engine/bspline.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Resources/resourceloader.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

// At this depth and a focal length of 720 one screen pixel covers 40000 / 720, about 55.6, world
// units.
constexpr float dragonDepth = 40000;

// Size keys at t = k / 9 from the curve.
template <class Curve>
void AddSizeCurve(ParticleShader0& shader, Curve curve)
{
    // Ten keys, with k / 9 reaching both 0 and 1, so the curve's end values are met exactly.
    for (std::int32_t k = 0; k <= 9; ++k) {
        const float t = static_cast<float>(k) / 9;
        shader.AddSizeKey(t, curve(t));
    }
}

// Started afresh, centred, drawing the first frames cells of the splatter picture.
void StartCentredSplatter(ParticleShader0& shader, std::int32_t blend, std::int32_t frames, float lifeMin,
                          float lifeMax)
{
    StartShaderAfresh(shader, blend, lifeMin, lifeMax);
    shader.SetPivot(0.5f, 0.5f);
    // The cells are counted from the start of a 4 by 2 sheet; the burst shader passes 6 and so
    // leaves two of them out.
    SetGridImage(shader, FindTexture("splatter"), 256, 256, frames, 4, 2);
}

} // namespace

// Layers, wall, emitters and fireballs are each emptied before they are filled, so a second call
// does not pile up duplicates.
void PhoenixDragon::BuildScene()
{
    // Goes first because the layers may still point at emitters inside targets, and SetUpTargets
    // clears that pool.
    layers.Clear();
    camera.Reset(static_cast<float>(GameProcess::GetScreenWidth()),
                 static_cast<float>(GameProcess::GetScreenHeight()), focalLength);
    // Must come before Scale(), which divides dragon.z.
    dragon = WorldPoint(619, 422, dragonDepth);
    const float s = Scale();

    ITexture* dragonPicture = FindTexture("nav.phoenixdragon");
    for (Sprite* sprite : {&body, &ice}) {
        SetGridImage(*sprite, dragonPicture, 512, 512, 4, 2, 2);
        // Body and ice are cells 0 and 1 of one picture at the same place, so raising the ice's
        // alpha freezes the dragon over without a shift.
        sprite->SetFrame(sprite == &ice ? 1 : 0);
        sprite->SetAnchor(0.5f, 0.5f);
        sprite->SetPositionV3(&dragon);
        sprite->SetScale(s, s);
        sprite->SetAlpha(0, 0);
        sprite->SetDepth(10);
        layers.Add(sprite);
    }
    for (auto [sprite, picture] : {std::pair{&fallingFeather, "nav.featherfall"}, std::pair{&feather, "nav.feather"}}) {
        SetWholeImage(*sprite, FindTexture(picture));
        // The pivot is pixel (48, 22) of each picture, written as a fraction of its frame. Sharing
        // it lets both feathers turn about the same point in DropFeather.
        sprite->SetAnchor(48 / static_cast<float>(sprite->image.frameWidth),
                          22 / static_cast<float>(sprite->image.frameHeight));
        sprite->SetAlpha(0, 0);
        layers.Add(sprite);
    }
    wall.Reset();
    wall.SetTexture(ResourceLoader::Instance()->FindPicture("nav.firewall"));
    wall.SetBlend(wrappedAdditiveBlend);
    // Layer depths are negated world depths, greater meaning nearer the viewer: the aura lies 4
    // behind the body at -dragon.z, the wall 2 and the effects 4 in front of it.
    wall.SetDepth(2 - dragon.z);
    layers.Add(&wall);
    BuildWallPath();
    SetUpShaders();

    aura.Reset();
    aura.SetShader(0, &auraFireShader);
    aura.SetShader(1, &auraFrostShader);
    const Vector2 auraRate{9, 12};
    const Vector2 noDelay{0, 0};
    aura.AddSource(0, &auraRate, &noDelay);
    aura.AddSource(1, &auraRate, &noDelay);
    // Advanced only once shaders and sources are in place, so the aura already has particles when
    // its group alpha first rises.
    aura.Advance(3);
    aura.SetDepth(-dragon.z - 4);
    layers.Add(&aura);

    effects.Reset();
    effects.SetShader(splashGroup, &splashShader);
    effects.SetShader(glassGroup, &glassShader);
    effects.SetShader(burstGroup, &burstShader);
    effects.SetShader(sparkGroup, &sparkShader);
    effects.SetShader(wallFireGroup, &wallFireShader);
    effects.SetDepth(4 - dragon.z);
    layers.Add(&effects);
    SetUpTargets();
}

// Up from the screen's lower centre past the top edge, then down round the dragon in a
// narrowing coil of 288 degrees that ends at its height.
void PhoenixDragon::BuildWallPath()
{
    const float pz = dragon.z;
    const Vector3 a = WorldPoint(640, 545, pz);
    const Vector3 b = WorldPoint(640, -128, pz);
    BSpline spline;
    for (std::int32_t i = 0; i <= 7; ++i) {
        const Vector3 p = a + (b - a) * (static_cast<float>(i) / 7);
        spline.AddPointV3(&p);
    }
    for (std::int32_t j = 0; j <= 31; ++j) {
        const float u = static_cast<float>(j) / 31;
        // Runs from 45 to 333 degrees while the radius eases from 0.7 to 0.4 of the dragon's
        // depth. Below 1, it keeps z positive, so the coil never passes behind the viewer at the
        // origin.
        const float angle = pi / 4 + 1.6f * pi * u;
        const float r = (0.4f + 0.3f * Squared(1 - u)) * pz;
        const float y = b.y + EaseOutCubic(u) * (dragon.y - b.y);
        spline.AddPoint(dragon.x + r * std::cos(angle), y, dragon.z + r * std::sin(angle));
    }
    Path sampled;
    sampled.SetFromSpline(&spline, 256);
    wallPath.Clear();
    for (std::int32_t i = 0; i < wallPoints; ++i) {
        Vector3 p;
        // Read back at even path fractions i / 127, so a fraction f of the wall falls at point 127
        // f. RebuildWall relies on this to place head and tail.
        sampled.EvaluateV3(static_cast<float>(i) / (wallPoints - 1), &p);
        wallPath.AddPointV3(&p);
    }
}

// Lengths in s are pixels at the dragon's depth, those in pz are shares of its distance. Y grows
// downwards, so a negative y acceleration rises. Wall fire and splash get no birthplace here:
// LayWallFire and BurstTarget set it just before use.
void PhoenixDragon::SetUpShaders()
{
    const float s = Scale();
    const float pz = dragon.z;
    const Vector3& p = dragon;

    StartCentredShader(wallFireShader, "fire8", additiveBlend, 2, 2.5f);
    wallFireShader.SetSpeed(0, 0);
    SetScreenSpin(wallFireShader, 0, 2 * pi, -0.05f * pi, 0.05f * pi);
    wallFireShader.SetColors(0xFFFFBA14, 0xFFFF5614);
    wallFireShader.SetPhase(0, 1);
    AddKeys(wallFireShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.8f}, {0.6f, 0.6f}, {1, 0}});
    AddEasedSizeKeys(wallFireShader, 10, 0.8f, 0.4f, 2);

    // Fire and frost differ in their picture alone, so Update can cross-fade the two groups and
    // the flames turn to frost in place.
    for (auto [shader, picture] :
         {std::pair{&auraFireShader, "fire8"}, std::pair{&auraFrostShader, "nav.frost8"}}) {
        StartCentredShader(*shader, picture, alphaBlend, 3, 5);
        shader->SetBlend(1, additiveBlend);
        shader->SetRectangle(292 * s, 29.2f * s, true);
        // SetCenter takes the corner of the birth box, so half of the 292 pixel width comes off x.
        // Y is left alone, and the box starts at the dragon's height.
        shader->SetCenter(p.x - 146 * s, p.y, p.z);
        shader->SetSpeed(0, 0);
        shader->SetAcceleration(0, 0, -100 * s, -20 * s);
        shader->SetDrag(0, 1);
        SetScreenSpin(*shader, 0, 2 * pi, -0.05f * pi, 0.05f * pi);
        shader->SetOscillationX(-50 * s, 50 * s, 0.1f * pi, 0.2f * pi, 0, 2 * pi, 0, 0);
        shader->SetSize(0.8f * s, 1.2f * s);
        shader->SetPhase(0, 1);
        AddKeys(*shader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.5f}, {0.4f, 0.3f}, {1, 0}});
        AddKeys(*shader, &ParticleShader0::AddGlowKey, {{0, 0}, {0.4f, 1}, {0.5f, 1}, {0.6f, 1}, {1, 0}});
        shader->SetGlowCurvePeriod(1.8f);
        AddKeys(*shader, &ParticleShader0::AddSizeKey, {{0, 1.4f}, {1, 0.8f}});
    }

    StartCentredSplatter(splashShader, additiveTinted, 8, 2, 3);
    splashShader.SetStartRotation(-0.1f * pi, 0.1f * pi, -0.1f * pi, 0.1f * pi, 0, 2 * pi);
    splashShader.SetRotationSpeed(0, 0, 0, 0, 0, 0);
    splashShader.SetSize(0.7f * s, 0.9f * s);
    splashShader.SetColors(0xFF3AD7E1, 0xFF227EC1);
    splashShader.SetPhase(0, 1);
    AddKeys(splashShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.6f}, {0.3f, 0.2f}, {1, 0}});
    AddEasedSizeKeys(splashShader, 10, 0.2f, 0.7f, 4);

    StartShaderAfresh(glassShader, alphaBlend, 2, 2.2f);
    glassShader.SetPivot(0.5f, 0.5f);
    glassShader.SetBlend(1, additiveBlend);
    SetGridImage(glassShader, FindTexture("nav.glassshards"), 128, 128, 8, 4, 2);
    SpawnCentred(glassShader, p, 196 * s, 196 * s);
    // The origin lies 1.2 depths behind the dragon and 0.65 below it, so the shards burst up and
    // towards the viewer before the downward acceleration takes them.
    glassShader.SetDirectionFromPoint(p.x, p.y + 0.65f * pz, 2.2f * pz, true);
    glassShader.SetSpeed(0.5f * pz, pz);
    glassShader.SetDrag(0, 0.2f);
    glassShader.SetAcceleration(0, 0, 0.2f * pz, 0.3f * pz);
    glassShader.SetStartRotation(0, 0, 0, 0, 0, 2 * pi);
    glassShader.SetSize(0.05f * s, 0.15f * s);
    glassShader.SetPhase(0, 1);
    AddKeys(glassShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.02f, 0.7f}, {0.8f, 0.7f}, {1, 0}});
    // A single glint at half life: for a shard living 2 s the glow runs from 0.9 s to 1.1 s and
    // peaks at 1 s.
    AddKeys(glassShader, &ParticleShader0::AddGlowKey, {{0, 0}, {0.45f, 0}, {0.5f, 1}, {0.55f, 0}, {1, 0}});

    StartCentredSplatter(burstShader, additiveTinted, 6, 1.8f, 2.4f);
    SpawnCentred(burstShader, p, 192 * s, 128 * s);
    burstShader.SetDirectionFromPoint(p.x, p.y + 0.08f * pz, 1.8f * pz, true);
    burstShader.SetSpeed(2 * pz, 4 * pz);
    burstShader.SetDrag(0, 4);
    burstShader.SetStartRotation(-0.2f * pi, 0.2f * pi, -0.2f * pi, 0.2f * pi, 0, 2 * pi);
    burstShader.SetSize(1.4f * s, 1.8f * s);
    burstShader.SetPhase(0, 1);
    AddKeys(burstShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.9f}, {0.3f, 0.2f}, {1, 0}});
    AddColourKeys(burstShader,
                  {{0, 0xFF14F1FF}, {0.1f, 0xFF14F1FF}, {0.2f, 0xFFFFBA14}, {0.5f, 0xFFFF6C14}, {1, 0xFFFF6C14}});
    AddEasedSizeKeys(burstShader, 10, 0.3f, 0.6f, 4);

    StartCentredShader(sparkShader, "spark", additiveTinted, 2, 4);
    SpawnCentred(sparkShader, p, 256 * s, 128 * s);
    const Vector2 sparkDepths{-0.2f * pz, 0.2f * pz};
    sparkShader.SetDepthRange(&sparkDepths);
    sparkShader.SetDirectionFromPoint(p.x, 1.4f * p.y, 1.3f * pz, true);
    sparkShader.SetSpeed(0.1f * pz, 0.2f * pz);
    sparkShader.SetOscillationX(-60 * s, 60 * s, 0.4f * pi, 0.8f * pi, 0, 0, 0, 0);
    sparkShader.SetOscillationY(-60 * s, 60 * s, 0.4f * pi, 0.8f * pi, 0, 0, 0, 0);
    sparkShader.SetOscillationZ(-60 * s, 60 * s, 0.4f * pi, 0.8f * pi, 0, 0, 0, 0);
    // The attractor stands one dragon depth straight above the dragon and draws the sparks upwards
    // while they sway.
    sparkShader.SetAttractor(500, 2000, p.x, p.y - pz, pz);
    sparkShader.SetSize(0.2f * s, 0.5f * s);
    sparkShader.SetColors(0xFFF6BD25, 0xFFE22F12);
    AddKeys(sparkShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 1}, {0.8f, 0.6f}, {1, 0}});
}

// Each fireball draws its own speed, radius, tilt and height, and its path is built once for
// StepTarget to move along. The emitter points at shaders in the same item, so an item must not be
// copied or moved afterwards.
void PhoenixDragon::SetUpTargets()
{
    const float s = Scale();
    const float pz = dragon.z;
    targets.Clear();
    for (std::int32_t i = 0; i < targetCount; ++i) {
        PhoenixDragonItem& target = *targets.Add();
        // Beyond the dragon's depth, so StepTarget sorts a fireball that has not been launched to
        // the back.
        target.position.Set(0, 0, 100000);
        target.pathPosition = 0;
        // From 0.045 to 0.06 of the path a second; StepTarget multiplies this by up to 4 behind
        // the dragon.
        target.speed = 0.045f + 0.015f * Uniform();
        target.targetState = PhoenixDragonItem::dormant;
        target.clock = 0;
        target.radius = pz * (0.55f + 0.1f * Uniform());
        const float r = target.radius;
        const float band = r * (0.1f + 0.1f * Uniform());
        const float phase = 2 * pi * Uniform();
        const float tilt = 0.24f * pi * Uniform() - 0.12f * pi;
        // Lies between -2 band and 0, and y grows downwards, so this raises the orbit.
        const float drop = -2 * band * (1 - Uniform());
        const float sense = i % 2 == 0 ? 1.0f : -1.0f;
        target.flightPath.Clear();
        for (std::int32_t k = 0; k < 64; ++k) {
            const float u = static_cast<float>(k) / 63;
            // Starts directly behind the dragon, at +z, and makes one full turn; even and odd
            // fireballs circle in opposite directions.
            const float theta = pi / 2 + 2 * pi * sense * u;
            // The radius is r in front and behind, where cos(2 theta) is -1, and 1.12 r at the
            // sides, which stretches the loop across the screen.
            const float rho = r * (1.06f + 0.06f * std::cos(2 * theta));
            const float w = (0.5f - 0.05f * std::cos(6 * pi * u)) * band;
            const float alpha = phase + 6 * pi * sense * u;
            // A unit vector in the plane of the radius and y, turning three times per orbit, so
            // the path coils round the ring. Every angle completes whole turns, so the last point
            // meets the first and pathPosition can wrap without a jump.
            const Vector3 v{std::cos(theta) * std::cos(alpha), std::sin(alpha), std::sin(theta) * std::cos(alpha)};
            Vector3 q = Vector3{rho * std::cos(theta), 0, rho * std::sin(theta)} + v * w;
            Vector3::RotateAroundAxis(tilt, Vector3{0, 0, 1}, q);
            const Vector3 point = dragon + q + Vector3{0, drop, 0};
            target.flightPath.AddPointV3(&point);
        }

        for (ParticleShader0* trail : {&target.fireTrail, &target.iceTrail}) {
            StartCentredSplatter(*trail, additiveTinted, 8, 0.6f, 0.6f);
            trail->SetDrag(0, 4);
            trail->SetStartRotation(-0.1f * pi, 0.1f * pi, -0.1f * pi, 0.1f * pi, 0, 2 * pi);
            trail->SetRotationSpeed(-0.1f * pi, 0.1f * pi, -0.1f * pi, 0.1f * pi, -0.4f * pi, 0.4f * pi);
            trail->SetSize(0.2f * s, 0.2f * s);
            trail->SetPhase(0, 0.75f);
            AddKeys(*trail, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.2f, 0.7f}, {0.6f, 0.4f}, {1, 0}});
            // Where the raised cosine is 1 the size is exactly 1, as 0.7 - 0.4 t and 0.3 + 0.4 t
            // add up to it; where it is 0 the size falls from 0.7 to 0.3 with age.
            AddSizeCurve(*trail, [](float t) {
                return 0.7f - 0.4f * t + (0.3f + 0.4f * t) * RaisedCosine(2 * pi * EaseOut(t));
            });
        }
        AddColourKeys(target.fireTrail, {{0, 0xFFF6BD25}, {0.5f, 0xFFE22F12}, {1, 0xFFE22F12}});
        AddColourKeys(target.iceTrail, {{0, 0xFF25EAF6}, {0.5f, 0xFF126AE2}, {1, 0xFF126AE2}});
        StartCentredShader(target.smoke, "cloud4", tintedBlend, 1, 1.3f);
        target.smoke.SetDrag(0, 2);
        SetScreenSpin(target.smoke, 0, 2 * pi, -0.1f * pi, 0.1f * pi);
        target.smoke.SetSize(0.3f * s, 0.3f * s);
        target.smoke.SetPhase(0, 1);
        AddKeys(target.smoke, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.3f, 0.8f}, {0.7f, 0.4f}, {1, 0}});
        // Shrinks fastest at first: 1 at birth, 0.55 at half life, 0.4 at the end.
        AddSizeCurve(target.smoke, [](float t) { return 0.4f + 0.6f * Squared(1 - t); });
        const Vector2 trailDepths{-10, 10};
        for (ParticleShader0* shader : {&target.fireTrail, &target.iceTrail, &target.smoke}) {
            // One world unit is far less than a pixel here, so particles are born at practically
            // one point, which StepTarget moves with the fireball.
            shader->SetRectangle(1, 1, true);
            shader->SetDepthRange(&trailDepths);
        }

        target.emitter.Reset();
        target.emitter.SetDepthSort(true);
        target.emitter.SetShader(PhoenixDragonItem::fireGroup, &target.fireTrail);
        target.emitter.SetShader(PhoenixDragonItem::iceGroup, &target.iceTrail);
        target.emitter.SetShader(PhoenixDragonItem::smokeGroup, &target.smoke);
        layers.Add(&target.emitter);
    }
}
