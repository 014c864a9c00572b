#include "Game/battles/phoenixdragon.h"

#include "Engine/Win32/gameprocess.h"
#include "Engine/bspline.h"
#include "Game/core/gamestate.h"
#include "Game/core/soundeffects.h"
#include "Game/director/zonehelper.h"
#include "Game/effects/effecthelpers.h"
#include "Game/effects/streakquad.h"
#include "Game/gameui/uipanel.h"
#include "Game/setpieces/layersinview.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Graphics/shadermanager.h"
#include "Strevan/Resources/resourceloader.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float dragonDepth = 40000;
constexpr float appearDelay = 1.5f;
constexpr float appearTremor = 7;
constexpr float burstTremor = 1.5f;
constexpr float shatterTremor = 3;
constexpr float armAt = 4;
constexpr float fightAt = 6;
constexpr float pauseSeconds = 2;
constexpr float shatterDelay = 0.3f;
constexpr float featherSeconds = 4;
constexpr float pickRadius = 96;  // screen pixels at the fireball's depth
constexpr float pickDepth = 0.6f; // of the dragon's depth: farther cannot be hit
constexpr float maxIce = 8;

float Draw() { return globalRng.NextFloat(); }

float Squared(float x) { return x * x; }

// Particles born in a filled w x h box centred on the point.
void SpawnCentred(ParticleShader0& shader, const Vector3& centre, float w, float h)
{
    shader.SetRectangle(w, h, true);
    shader.SetCenter(centre.x - w / 2, centre.y - h / 2, centre.z);
}

// Size keys at t = k / 9 from the curve.
template <class Curve>
void AddSizeCurve(ParticleShader0& shader, Curve curve)
{
    for (std::int32_t k = 0; k <= 9; ++k) {
        const float t = static_cast<float>(k) / 9;
        shader.AddSizeKey(t, curve(t));
    }
}

void AddColourKeys(ParticleShader0& shader, std::initializer_list<std::pair<float, std::uint32_t>> keys)
{
    for (const auto& [t, colour] : keys)
        shader.AddColorKey(t, colour);
}

void Begin(ParticleShader0& shader, std::int32_t preset)
{
    shader.ClearCurves();
    shader.SetPivot(0.5f, 0.5f);
    shader.SetBlend(0, preset);
}

void SetSplatterCells(ParticleShader0& shader, std::int32_t frames)
{
    SetGridImage(shader, FindTexture("splatter"), 256, 256, frames, 4, 2);
}

} // namespace

void PhoenixDragon::SparkShader::OnVertices(Particle* p, Sprite* sprite)
{
    const float u = p->life > 0 ? std::clamp(8 * p->age / p->life, 0.0f, 1.0f) : 1;
    const float halfLength = (0.3f + 2 * (1 - u)) * static_cast<float>(sprite->image.frameWidth) * sprite->scaleX;
    const float halfWidth = 0.5f * static_cast<float>(sprite->image.frameHeight) * sprite->scaleY;
    WriteStreakQuad(*p, *sprite, halfLength, halfWidth, 0);
}

PhoenixDragon::PhoenixDragon() { SetTypeName(u"Action_PhoenixDragon"); }

Vector3 PhoenixDragon::WorldPoint(float x, float y, float depth) const
{
    Vector3 p{x, y, depth};
    camera.UnprojectToWorld(p);
    return p;
}

bool PhoenixDragon::InteractionDone(std::int32_t index) const
{
    return index < acts.count && acts[index].interaction && acts[index].interaction->done;
}

bool PhoenixDragon::InteractionLocked(std::int32_t index) const
{
    return index < acts.count && acts[index].interaction && acts[index].interaction->locked;
}

void PhoenixDragon::Stop()
{
    Action_InScene::Stop();
    timer = 0;
    state = stateIdle;
}

bool PhoenixDragon::IsBusy()
{
    return Action_InScene::IsBusy() || (state >= stateAppearing && state <= stateFeather) || info.IsBusy();
}

std::int32_t PhoenixDragon::Load(const WideString& name, UIPanel* ownerPanel)
{
    Action_InScene::Load(name, ownerPanel);
    layers.Clear();
    info.Stop();
    timer = wallClock = tremorClock = tremorDuration = wallHead = wallTail = wallCarry = iceLevel = 0;
    state = stateWaiting;
    if (!scene || scene->complete) {
        Stop();
        return 0;
    }
    BuildScene();
    if (IsFlagSet(u"DeathOrbReleased")) {
        body.SetAlpha(0, 1);
        state = stateResumed;
    }
    if (InteractionDone(0)) {
        body.SetAlpha(0, 0);
        state = stateOver;
    }
    return 0;
}

void PhoenixDragon::BuildScene()
{
    layers.Clear();
    camera.Reset(static_cast<float>(GameProcess::GetScreenWidth()),
                 static_cast<float>(GameProcess::GetScreenHeight()), focal);
    dragon = WorldPoint(619, 422, dragonDepth);
    const float s = Scale();

    ITexture* dragonPicture = FindTexture("nav.phoenixdragon");
    for (Sprite* sprite : {&body, &ice}) {
        SetGridImage(*sprite, dragonPicture, 512, 512, 4, 2, 2);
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
        sprite->SetAnchor(48 / static_cast<float>(sprite->image.frameWidth),
                          22 / static_cast<float>(sprite->image.frameHeight));
        sprite->SetAlpha(0, 0);
        layers.Add(sprite);
    }
    wall.Reset();
    wall.SetTexture(ResourceLoader::Instance()->Find("nav.firewall"));
    wall.SetBlend(2);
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
        const float angle = pi / 4 + 1.6f * pi * u;
        const float r = (0.4f + 0.3f * Squared(1 - u)) * pz;
        const float y = b.y + (1 - (1 - u) * (1 - u) * (1 - u)) * (dragon.y - b.y);
        spline.AddPoint(dragon.x + r * std::cos(angle), y, dragon.z + r * std::sin(angle));
    }
    Path sampled;
    sampled.SetFromSpline(&spline, 256);
    wallPath.Clear();
    for (std::int32_t i = 0; i < wallPoints; ++i) {
        Vector3 p;
        sampled.EvaluateV3(static_cast<float>(i) / (wallPoints - 1), &p);
        wallPath.AddPointV3(&p);
    }
}

void PhoenixDragon::SetUpShaders()
{
    const float s = Scale();
    const float pz = dragon.z;
    const Vector3& p = dragon;

    Begin(wallFireShader, additiveBlend);
    SetShaderImage(wallFireShader, "fire8");
    wallFireShader.SetLife(2, 2.5f);
    wallFireShader.SetSpeed(0, 0);
    SetScreenSpin(wallFireShader, 0, 2 * pi, -0.05f * pi, 0.05f * pi);
    wallFireShader.SetColors(0xFFFFBA14, 0xFFFF5614);
    wallFireShader.SetPhase(0, 1);
    AddKeys(wallFireShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.8f}, {0.6f, 0.6f}, {1, 0}});
    AddSizeCurve(wallFireShader, [](float t) { return 0.8f + 0.4f * (1 - Squared(1 - t)); });

    for (auto [shader, picture] :
         {std::pair{&auraFireShader, "fire8"}, std::pair{&auraFrostShader, "nav.frost8"}}) {
        Begin(*shader, alphaBlend);
        shader->SetBlend(1, additiveBlend);
        SetShaderImage(*shader, picture);
        shader->SetRectangle(292 * s, 29.2f * s, true);
        shader->SetCenter(p.x - 146 * s, p.y, p.z);
        shader->SetLife(3, 5);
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

    Begin(splashShader, additiveTinted);
    SetSplatterCells(splashShader, 8);
    splashShader.SetLife(2, 3);
    splashShader.SetStartRotation(-0.1f * pi, 0.1f * pi, -0.1f * pi, 0.1f * pi, 0, 2 * pi);
    splashShader.SetRotationSpeed(0, 0, 0, 0, 0, 0);
    splashShader.SetSize(0.7f * s, 0.9f * s);
    splashShader.SetColors(0xFF3AD7E1, 0xFF227EC1);
    splashShader.SetPhase(0, 1);
    AddKeys(splashShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.6f}, {0.3f, 0.2f}, {1, 0}});
    AddSizeCurve(splashShader, [](float t) { return 0.2f + 0.7f * (1 - Squared(Squared(1 - t))); });

    Begin(glassShader, alphaBlend);
    glassShader.SetBlend(1, additiveBlend);
    SetGridImage(glassShader, FindTexture("nav.glassshards"), 128, 128, 8, 4, 2);
    SpawnCentred(glassShader, p, 196 * s, 196 * s);
    glassShader.SetLife(2, 2.2f);
    glassShader.SetDirectionFromPoint(p.x, p.y + 0.65f * pz, 2.2f * pz, true);
    glassShader.SetSpeed(0.5f * pz, pz);
    glassShader.SetDrag(0, 0.2f);
    glassShader.SetAcceleration(0, 0, 0.2f * pz, 0.3f * pz);
    glassShader.SetStartRotation(0, 0, 0, 0, 0, 2 * pi);
    glassShader.SetSize(0.05f * s, 0.15f * s);
    glassShader.SetPhase(0, 1);
    AddKeys(glassShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.02f, 0.7f}, {0.8f, 0.7f}, {1, 0}});
    AddKeys(glassShader, &ParticleShader0::AddGlowKey, {{0, 0}, {0.45f, 0}, {0.5f, 1}, {0.55f, 0}, {1, 0}});

    Begin(burstShader, additiveTinted);
    SetSplatterCells(burstShader, 6);
    SpawnCentred(burstShader, p, 192 * s, 128 * s);
    burstShader.SetLife(1.8f, 2.4f);
    burstShader.SetDirectionFromPoint(p.x, p.y + 0.08f * pz, 1.8f * pz, true);
    burstShader.SetSpeed(2 * pz, 4 * pz);
    burstShader.SetDrag(0, 4);
    burstShader.SetStartRotation(-0.2f * pi, 0.2f * pi, -0.2f * pi, 0.2f * pi, 0, 2 * pi);
    burstShader.SetSize(1.4f * s, 1.8f * s);
    burstShader.SetPhase(0, 1);
    AddKeys(burstShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.9f}, {0.3f, 0.2f}, {1, 0}});
    AddColourKeys(burstShader,
                  {{0, 0xFF14F1FF}, {0.1f, 0xFF14F1FF}, {0.2f, 0xFFFFBA14}, {0.5f, 0xFFFF6C14}, {1, 0xFFFF6C14}});
    AddSizeCurve(burstShader, [](float t) { return 0.3f + 0.6f * (1 - Squared(Squared(1 - t))); });

    Begin(sparkShader, additiveTinted);
    SetShaderImage(sparkShader, "spark");
    SpawnCentred(sparkShader, p, 256 * s, 128 * s);
    const Vector2 sparkDepths{-0.2f * pz, 0.2f * pz};
    sparkShader.SetDepthRange(&sparkDepths);
    sparkShader.SetLife(2, 4);
    sparkShader.SetDirectionFromPoint(p.x, 1.4f * p.y, 1.3f * pz, true);
    sparkShader.SetSpeed(0.1f * pz, 0.2f * pz);
    sparkShader.SetOscillationX(-60 * s, 60 * s, 0.4f * pi, 0.8f * pi, 0, 0, 0, 0);
    sparkShader.SetOscillationY(-60 * s, 60 * s, 0.4f * pi, 0.8f * pi, 0, 0, 0, 0);
    sparkShader.SetOscillationZ(-60 * s, 60 * s, 0.4f * pi, 0.8f * pi, 0, 0, 0, 0);
    sparkShader.SetAttractor(500, 2000, p.x, p.y - pz, pz);
    sparkShader.SetSize(0.2f * s, 0.5f * s);
    sparkShader.SetColors(0xFFF6BD25, 0xFFE22F12);
    AddKeys(sparkShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 1}, {0.8f, 0.6f}, {1, 0}});
}

void PhoenixDragon::SetUpTargets()
{
    const float s = Scale();
    const float pz = dragon.z;
    targets.Clear();
    for (std::int32_t i = 0; i < targetCount; ++i) {
        PhoenixDragonItem& target = *targets.Add();
        target.position.Set(0, 0, 100000);
        target.pathPosition = 0;
        target.speed = 0.045f + 0.015f * Draw();
        target.targetState = PhoenixDragonItem::dormant;
        target.clock = 0;
        target.radius = pz * (0.55f + 0.1f * Draw());
        const float r = target.radius;
        const float band = r * (0.1f + 0.1f * Draw());
        const float phase = 2 * pi * Draw();
        const float tilt = 0.24f * pi * Draw() - 0.12f * pi;
        const float drop = -2 * band * (1 - Draw());
        const float sense = i % 2 == 0 ? 1.0f : -1.0f;
        target.flightPath.Clear();
        for (std::int32_t k = 0; k < 64; ++k) {
            const float u = static_cast<float>(k) / 63;
            const float theta = pi / 2 + 2 * pi * sense * u;
            const float rho = r * (1.06f + 0.06f * std::cos(2 * theta));
            const float w = (0.5f - 0.05f * std::cos(6 * pi * u)) * band;
            const float alpha = phase + 6 * pi * sense * u;
            const Vector3 v{std::cos(theta) * std::cos(alpha), std::sin(alpha), std::sin(theta) * std::cos(alpha)};
            Vector3 q = Vector3{rho * std::cos(theta), 0, rho * std::sin(theta)} + v * w;
            Vector3::RotateAroundAxis(tilt, Vector3{0, 0, 1}, q);
            const Vector3 point = dragon + q + Vector3{0, drop, 0};
            target.flightPath.AddPointV3(&point);
        }

        for (ParticleShader0* trail : {&target.fireTrail, &target.iceTrail}) {
            Begin(*trail, additiveTinted);
            SetSplatterCells(*trail, 8);
            trail->SetLife(0.6f, 0.6f);
            trail->SetDrag(0, 4);
            trail->SetStartRotation(-0.1f * pi, 0.1f * pi, -0.1f * pi, 0.1f * pi, 0, 2 * pi);
            trail->SetRotationSpeed(-0.1f * pi, 0.1f * pi, -0.1f * pi, 0.1f * pi, -0.4f * pi, 0.4f * pi);
            trail->SetSize(0.2f * s, 0.2f * s);
            trail->SetPhase(0, 0.75f);
            AddKeys(*trail, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.2f, 0.7f}, {0.6f, 0.4f}, {1, 0}});
            AddSizeCurve(*trail, [](float t) {
                return 0.7f - 0.4f * t + (0.3f + 0.4f * t) * (1 - std::cos(2 * pi * (1 - Squared(1 - t)))) / 2;
            });
        }
        AddColourKeys(target.fireTrail, {{0, 0xFFF6BD25}, {0.5f, 0xFFE22F12}, {1, 0xFFE22F12}});
        AddColourKeys(target.iceTrail, {{0, 0xFF25EAF6}, {0.5f, 0xFF126AE2}, {1, 0xFF126AE2}});
        Begin(target.smoke, tintedBlend);
        SetShaderImage(target.smoke, "cloud4");
        target.smoke.SetLife(1, 1.3f);
        target.smoke.SetDrag(0, 2);
        SetScreenSpin(target.smoke, 0, 2 * pi, -0.1f * pi, 0.1f * pi);
        target.smoke.SetSize(0.3f * s, 0.3f * s);
        target.smoke.SetPhase(0, 1);
        AddKeys(target.smoke, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.3f, 0.8f}, {0.7f, 0.4f}, {1, 0}});
        AddSizeCurve(target.smoke, [](float t) { return 0.4f + 0.6f * Squared(1 - t); });
        const Vector2 trailDepths{-10, 10};
        for (ParticleShader0* shader : {&target.fireTrail, &target.iceTrail, &target.smoke}) {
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

void PhoenixDragon::HandleInput()
{
    Action_InScene::HandleInput();
    if (!IsActive())
        return;
    info.HandleInput();
    if (info.IsBusy() || info.IsOpen())
        return;
    if (owner && owner->WasButtonClicked(UIPanel::mirrorButton) && !InteractionLocked(0) && !InteractionDone(0))
        info.Open();
}

std::int32_t PhoenixDragon::PickTarget(float x, float y) const
{
    std::int32_t picked = -1;
    for (std::int32_t i = 0; i < targets.count; ++i) {
        const PhoenixDragonItem& target = targets[i];
        const float z = target.position.z;
        const Vector3 q = WorldPoint(x, y, z);
        if (target.targetState != PhoenixDragonItem::orbiting || Length(q - target.position) >= pickRadius * z / focal
            || z >= pickDepth * dragon.z)
            continue;
        if (picked < 0 || z < targets[picked].position.z)
            picked = i;
    }
    return picked;
}

bool PhoenixDragon::CanUseItem(const HeldItem& item)
{
    return item.name.Equals(u"inv_icecrystal") && acts.count > 0 && acts[0].HitTestItem(item)
        && PickTarget(item.x, item.y) >= 0;
}

std::int32_t PhoenixDragon::UseItem(const HeldItem& item)
{
    if (!item.name.Equals(u"inv_icecrystal"))
        return dropRejected;
    if (acts.count == 0 || !acts[0].HitTestItem(item))
        return dropNotTaken;
    const std::int32_t picked = PickTarget(item.x, item.y);
    if (picked >= 0)
        FreezeTarget(targets[picked]);
    std::int32_t hitCount = 0;
    for (std::int32_t i = 0; i < targets.count; ++i)
        hitCount += targets[i].targetState >= PhoenixDragonItem::hit ? 1 : 0;
    if (hitCount < targets.count)
        return dropKeptInHand;
    if (!InteractionDone(0))
        GetGameState()->InteractionComplete(GetSceneName(), WideString(u"Battle"));
    return dropAccepted;
}

// The frozen fireball shoots on, curves back and drops just in front of the dragon.
void PhoenixDragon::FreezeTarget(PhoenixDragonItem& target)
{
    target.targetState = PhoenixDragonItem::hit;
    target.clock = 0;
    target.emitter.RemoveSources(PhoenixDragonItem::fireGroup);
    const Vector2 rate{20, 20};
    const Vector2 delay{0, 0.05f};
    target.emitter.AddSource(PhoenixDragonItem::iceGroup, &rate, &delay);
    Vector3 start;
    target.flightPath.EvaluateV3(target.pathPosition, &start);
    Vector3 heading;
    target.flightPath.EvaluateDirection(target.pathPosition, &heading);
    const float dy = 140 * Draw() - 70;
    const float dx = 140 * Draw() - 70;
    const Vector3 end = WorldPoint(530 + dx, 360 + dy, 0.9f * dragon.z);
    BSpline spline;
    const Vector3 out = start + heading * 20000;
    const Vector3 above = end + Vector3{0, -20000, 0};
    for (const Vector3* p : std::initializer_list<const Vector3*>{&start, &out, &above, &end})
        spline.AddPointV3(p);
    target.flightPath.Clear();
    target.flightPath.SetFromSpline(&spline, 64);
    target.pathPosition = 0;
    target.speed = 0.3f;
    PlaySfx("sfx.fireballice", 0);
}


void PhoenixDragon::Update(float seconds)
{
    Action_InScene::Update(seconds);
    if (!IsActive())
        return;
    if ((state == stateAppearing || state == stateResumed) && !info.IsActive()) {
        WideString text;
        ExpandStringVar(u"Puzzle_PhoenixDragon", text);
        info.Setup(text);
    }
    const bool wasOpen = info.IsOpen();
    info.Update(seconds);
    if (wasOpen && !info.IsOpen())
        HandleInput();
    const float dt = info.IsOpen() ? 0 : seconds;

    timer += dt;
    wallClock += dt;
    tremorClock += dt;
    StepState(dt);
    if (!IsActive())
        return;
    const std::int32_t bursts = StepTargets(dt);
    if (state == stateFight && bursts == targets.count) {
        state = statePause;
        timer = -pauseSeconds;
    }
    SettleIce(bursts, dt);
    RebuildWall();
    CommitSprites(dt);
    const float frost = std::clamp(iceLevel / (0.7f * maxIce), 0.0f, 1.0f);
    const float bodyAlpha = body.GetAlpha(0);
    aura.SetGroupAlpha(0, bodyAlpha - frost * frost);
    aura.SetGroupAlpha(1, bodyAlpha * frost * frost);
    aura.Update(dt);
    effects.Update(dt);
    Tremble();
}

void PhoenixDragon::StepState(float seconds)
{
    const float t = timer;
    switch (state) {
    case stateWaiting:
        if (IsFlagSet(u"DeathOrbReleased")) {
            timer = tremorClock = -appearDelay;
            tremorDuration = appearTremor;
            state = stateAppearing;
            PlaySfx("sfx.phoenixappear", 1);
        }
        break;
    case stateAppearing:
        if (t > 0) {
            GetGameState()->SetEvent(WideString(u"PhoenixDefeated"), false);
            GetGameState()->SetEvent(WideString(u"BogTentaclesRemoved"), false);
            const float startHead = wallHead;
            const float p = std::min(t / 4, 1.0f);
            wallHead = std::clamp(1 - Squared(1 - p), 0.0f, 1.0f);
            const float q = std::min(t / 6, 1.0f);
            wallTail = std::clamp(1.4f * (1 - Squared(1 - q)) - 0.4f, 0.0f, 1.0f);
            if (wallHead < 1)
                LayWallFire(seconds, startHead);
            body.SetAlpha(0, std::clamp(t - 3, 0.0f, 1.0f));
            if (t >= armAt)
                ArmTargets();
            if (t >= fightAt) {
                timer = 0;
                state = stateFight;
            }
        }
        break;
    case stateResumed:
        if (t > 0) {
            timer = 0;
            state = stateFight;
            ArmTargets();
        }
        break;
    case statePause:
        if (t > 0)
            Shatter();
        break;
    case stateFeather:
        if (t > 0)
            DropFeather();
        break;
    case stateOver:
        info.Stop();
        body.SetAlpha(0, 0);
        if (InteractionDone(1))
            Stop();
        break;
    default:
        break;
    }
}

// Fire laid along the rising head of the wall.
void PhoenixDragon::LayWallFire(float seconds, float startHead)
{
    const float owed = (5 + 40 * (1 - wallHead)) * seconds + wallCarry;
    const float whole = std::trunc(owed);
    wallCarry = owed - whole;
    const auto n = static_cast<std::int32_t>(whole);
    const float s = Scale();
    for (std::int32_t m = 1; m <= n; ++m) {
        const float h = startHead + (wallHead - startHead) * static_cast<float>(m) / static_cast<float>(n);
        const float g = (0.6f + 1.2f * h) * s;
        Vector3 at;
        wallPath.EvaluateV3(std::clamp(h + 0.02f, 0.0f, 1.0f), &at);
        SpawnCentred(wallFireShader, at, 48 * g, 48 * g);
        wallFireShader.SetSize(0.8f * g, 1.2f * g);
        effects.AddParticle(wallFireGroup, static_cast<float>(m - 1) * seconds / static_cast<float>(n));
    }
}

void PhoenixDragon::ArmTargets()
{
    for (std::int32_t i = 0; i < targets.count; ++i) {
        if (targets[i].targetState >= PhoenixDragonItem::armed)
            continue;
        targets[i].targetState = PhoenixDragonItem::armed;
        targets[i].clock = -6 * static_cast<float>(i) / 7;
    }
}

void PhoenixDragon::Shatter()
{
    state = stateFeather;
    timer = -shatterDelay;
    tremorClock = 0;
    tremorDuration = shatterTremor;
    for (std::int32_t i = 0; i < 40; ++i)
        effects.AddParticle(glassGroup, 0.3f * static_cast<float>(i) / 40);
    for (std::int32_t i = 0; i < 25; ++i)
        effects.AddParticle(burstGroup, 0.1f * static_cast<float>(i) / 25);
    for (std::int32_t i = 0; i < 60; ++i)
        effects.AddParticle(sparkGroup, 0.2f + 0.3f * static_cast<float>(i) / 60);
    SetFlagOnce(u"PhoenixDefeated");
    info.Stop();
    PlaySfx("sfx.phoenixexplode", 0);
}

// The feather drops 128 pixels onto (629, 571) in 4 s, rocking with a dying swing.
void PhoenixDragon::DropFeather()
{
    const float t = timer;
    const float a = std::clamp(1 - t / 0.2f, 0.0f, 1.0f);
    body.SetAlpha(0, a);
    const float p = std::min(t / featherSeconds, 1.0f);
    const Vector3 landing = WorldPoint(629, 571, dragon.z);
    const float k = dragon.z / focal;
    const float swing = Squared(1 - p);
    const Vector3 at = landing
        + Vector3{40 * swing * std::sin(4 * pi * p) * k, (-128 * swing - 2 * (1 - std::cos(4 * pi * p))) * k, 0};
    fallingFeather.SetAlpha(0, 1 - a);
    feather.SetAlpha(0, p * p);
    for (Sprite* sprite : {&fallingFeather, &feather}) {
        sprite->SetPositionV3(&at);
        sprite->SetScale(k, k);
        sprite->SetRotationX(std::sin(8 * pi * p) * (1 - p) * pi / 15);
        sprite->SetRotation(std::sin(4 * pi * p) * (1 - p) * 4 * pi / 45);
    }
    if (t >= featherSeconds) {
        SetFlagOnce(u"PhoenixFeatherFallen");
        state = stateOver;
        timer = 0;
    }
}

std::int32_t PhoenixDragon::StepTargets(float seconds)
{
    std::int32_t bursts = 0;
    for (std::int32_t i = 0; i < targets.count; ++i) {
        StepTarget(targets[i], bursts, seconds);
        if (targets[i].targetState == PhoenixDragonItem::burst)
            ++bursts;
    }
    return bursts;
}

void PhoenixDragon::StepTarget(PhoenixDragonItem& target, std::int32_t burstsSoFar, float seconds)
{
    target.clock += seconds;
    if (target.targetState == PhoenixDragonItem::orbiting) {
        // A fireball crawls past the front of the dragon and races round its back.
        const Vector3 away = Normalized(target.position - dragon);
        const float behind = std::clamp((away.z + 1) / 2, 0.0f, 1.0f);
        target.pathPosition += (1 + 3 * behind) * target.speed * seconds;
        while (target.pathPosition > 1)
            target.pathPosition -= 1;
    } else if (target.targetState == PhoenixDragonItem::hit) {
        target.pathPosition = std::clamp(target.pathPosition + target.speed * seconds, 0.0f, 1.0f);
    }
    target.emitter.SetGroupAlpha(PhoenixDragonItem::fireGroup,
                                 target.targetState <= PhoenixDragonItem::armed ? 0.0f : 1.0f);
    float timeFactor = 1;
    const Vector3 previous = target.position;
    if (target.targetState == PhoenixDragonItem::armed && target.clock > 0) {
        target.flightPath.EvaluateV3(target.pathPosition, &target.position);
        target.targetState = PhoenixDragonItem::orbiting;
        target.clock = 0;
        const Vector2 fireRate{28, 28};
        const Vector2 smokeRate{10, 10};
        const Vector2 noDelay{0, 0};
        const Vector2 smokeDelay{0, 0.05f};
        target.emitter.AddSource(PhoenixDragonItem::fireGroup, &fireRate, &noDelay);
        target.emitter.AddSource(PhoenixDragonItem::smokeGroup, &smokeRate, &smokeDelay);
    }
    if (target.targetState == PhoenixDragonItem::orbiting && target.clock > 0)
        target.flightPath.EvaluateV3(target.pathPosition, &target.position);
    if (target.targetState == PhoenixDragonItem::hit && target.clock > 0) {
        target.flightPath.EvaluateV3(target.pathPosition, &target.position);
        target.speed += 0.2f * seconds;
        timeFactor = 1 + 0.5f * target.pathPosition;
        if (target.pathPosition >= 1)
            BurstTarget(target, burstsSoFar);
    }
    if (std::fabs(seconds) >= nearZero) {
        const float pace = Length(target.position - previous) / seconds;
        for (ParticleShader0* trail : {&target.fireTrail, &target.iceTrail}) {
            trail->SetDirectionFromPoint(previous.x, previous.y, previous.z, true);
            trail->SetSpeed(pace, pace);
        }
        target.smoke.SetDirectionFromPoint(previous.x, previous.y, previous.z, true);
        target.smoke.SetSpeed(0.6f * pace, 0.6f * pace);
    }
    for (ParticleShader0* shader : {&target.fireTrail, &target.iceTrail, &target.smoke})
        shader->SetCenter(target.position.x - 0.5f, target.position.y - 0.5f, target.position.z);
    if (target.targetState <= PhoenixDragonItem::orbiting)
        target.smoke.SetColors(0xFF62281B, 0xFF0C0807);
    else
        target.smoke.SetColors(0xFF66D8DF, 0xFF266796);
    target.emitter.SetDepth(target.position.z < dragon.z ? target.radius - dragon.z : -dragon.z - target.radius);
    target.emitter.Update(timeFactor * seconds);
}

void PhoenixDragon::BurstTarget(PhoenixDragonItem& target, std::int32_t burstsSoFar)
{
    tremorClock = 0;
    tremorDuration = burstTremor;
    iceLevel = std::clamp(static_cast<float>(burstsSoFar) + 6, 0.0f, maxIce);
    target.pathPosition = 1;
    target.targetState = PhoenixDragonItem::burst;
    target.clock = 0;
    target.emitter.ClearSources();
    SpawnCentred(splashShader, target.position, 2000, 2000);
    splashShader.SetDirectionFromPoint(target.position.x, target.position.y, 1.2f * target.position.z, true);
    splashShader.SetSpeed(2 * dragon.z, 4 * dragon.z);
    splashShader.SetDrag(0, 12);
    for (std::int32_t i = 0; i < 12; ++i)
        effects.AddParticle(splashGroup, 0.2f * static_cast<float>(i) / 12);
    PlaySfx("sfx.phoenixhit", 0);
}

// The ice settles towards the number of burst fireballs.
void PhoenixDragon::SettleIce(std::int32_t bursts, float seconds)
{
    const auto goal = static_cast<float>(bursts);
    const float before = iceLevel;
    iceLevel = std::clamp(iceLevel + (goal - iceLevel) * seconds, 0.0f, maxIce);
    if ((before < goal && iceLevel > goal) || (before > goal && iceLevel < goal))
        iceLevel = goal;
}

// Lit between tail and head, softened over four points at each end, widening along the
// coil, dimmed where it runs towards or away from the viewer; its fire scrolls along it.
void PhoenixDragon::RebuildWall()
{
    const float c = -4.0f / 3 * wallClock;
    const float scroll = c - std::trunc(c);
    const std::int32_t n = wallPath.points.count;
    if (n < 2)
        return;
    const float last = static_cast<float>(n - 1);
    const float headIndex = last * wallHead;
    const float tailIndex = last * wallTail;
    const Vector3 bend{dragon.x - 5000, dragon.y, dragon.z + 10000};
    const float s = Scale();
    wall.BeginVertices(n, 2);
    for (std::int32_t i = 0; i < n; ++i) {
        const float fi = static_cast<float>(i);
        const float u = fi / last;
        Vector3 p;
        wallPath.GetPointPosition(&p, i);
        Vector3 tangent;
        wallPath.GetTangent(&tangent, i);
        const float facing = std::clamp(std::fabs(Dot(Normalized(p), tangent)), 0.0f, 1.0f);
        const float g = 1 - facing * facing;
        const Vector3 side = Normalized(Cross(p - bend, tangent));
        const float halfWidth = (48 + 220 * u * u * u) * s;
        float a = i == 0 || i == n - 1 ? 0.0f : 1.0f;
        if (fi >= headIndex)
            a *= 1 - (fi - headIndex) / 4;
        if (fi <= tailIndex)
            a *= 1 - (tailIndex - fi) / 4;
        a = std::clamp(a, 0.0f, 1.0f);
        if (wallHead < 0.05f)
            a *= wallHead / 0.05f;
        if (wallTail > 0.95f)
            a *= (1 - wallTail) / 0.05f;
        const auto colour = static_cast<std::uint32_t>(255 * a * g) << 24;
        const float along = 4 * u + scroll;
        *wall.GetVertex(i, 0) = RibbonVertex{p.x - halfWidth * side.x, p.y - halfWidth * side.y,
                                             p.z - halfWidth * side.z, colour, along, 0};
        *wall.GetVertex(i, 1) = RibbonVertex{p.x + halfWidth * side.x, p.y + halfWidth * side.y,
                                             p.z + halfWidth * side.z, colour, along, 1};
    }
    wall.EndVertices();
    wall.Upload();
}

void PhoenixDragon::CommitSprites(float seconds)
{
    body.SetDepth(-dragon.z);
    body.Commit();
    ice.SetAlpha(0, body.GetAlpha(0) * Squared(iceLevel / maxIce));
    ice.SetDepth(1 - dragon.z);
    ice.Commit();
    if (state >= stateOver) {
        const float fading = std::clamp(fallingFeather.GetAlpha(0) - seconds, 0.0f, 1.0f);
        fallingFeather.SetAlpha(0, fading);
        feather.SetAlpha(0, fading * fading);
    }
    fallingFeather.SetDepth(2 - dragon.z);
    feather.SetDepth(1.5f - dragon.z);
    fallingFeather.Commit();
    feather.Commit();
}

void PhoenixDragon::Tremble()
{
    const float t = tremorClock;
    const float d = tremorDuration;
    if (t <= 0 || t >= d)
        return;
    const float fade = Squared(1 - t / d);
    const float v = (0.02f + 0.003f * (1 - std::cos(23 * pi * t))) * fade;
    const float w = (0.02f + 0.003f * (1 - std::cos(27 * pi * t))) * fade;
    const auto displayWidth = static_cast<float>(GameProcess::GetDisplayWidth());
    const auto displayHeight = static_cast<float>(GameProcess::GetDisplayHeight());
    ShaderManager::Instance()->SetScreenTransform(8 * fade * std::sin(22 * pi * t) - displayWidth * v / 2,
                                                  8 * fade * std::cos(25 * pi * t) - displayHeight * w / 2, 1 + v,
                                                  1 + w);
}

void PhoenixDragon::Render()
{
    Action_InScene::Render();
    if (IsActive())
        RenderLayersInView(camera, layers);
}

void PhoenixDragon::RenderOverlay()
{
    Action_InScene::RenderOverlay();
    info.Render();
}
