/*
 * Runs the fight frame by frame: the state clock decides the phase, the fireballs move, the ice
 * follows the number burst, and wall, sprites, emitters and screen shake are then brought up to
 * date. A delay is a clock set below zero, and the phase acts once it passes zero. Fireballs keep
 * a clock and state of their own, going from armed to orbiting to hit to burst. When all have
 * burst, the dragon waits, shatters and lets the feather fall. The order within a frame matters,
 * since later steps read what earlier ones changed.
 */
#include "Game/battles/phoenixdragon.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/core/gamestate.h"
#include "Game/core/soundeffects.h"
#include "Game/director/puzzleinfostep.h"
#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Graphics/shadermanager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float appearDelay = 1.5f;
// The tremor clock starts together with the state clock, so this shaking ends one second after the
// fight begins at fightAt.
constexpr float appearTremor = 7;
constexpr float burstTremor = 1.5f;
constexpr float shatterTremor = 3;
// Seconds after the state clock passes zero; by then the wall's head has reached its end and the
// body is opaque.
constexpr float armAt = 4;
constexpr float fightAt = 6;
constexpr float pauseSeconds = 2;
constexpr float shatterDelay = 0.3f;
constexpr float featherSeconds = 4;
constexpr float maxIce = 8;

} // namespace

void PhoenixDragon::Update(float seconds)
{
    Action_InScene::Update(seconds);
    if (!IsActive())
        return;
    const bool wantInfo = state == stateAppearing || state == stateResumed;
    // Everything below runs on the time handed back here, not on seconds, so the fight and the
    // puzzle info keep in step.
    const float dt = StepPuzzleInfo(*this, info, wantInfo, u"Puzzle_PhoenixDragon", seconds);

    timer += dt;
    wallClock += dt;
    tremorClock += dt;
    StepState(dt);
    // StepState may have called Stop in stateOver, and a stopped scene must not be stepped
    // further.
    if (!IsActive())
        return;
    const std::int32_t bursts = StepTargets(dt);
    // StepTargets counts after stepping, so the last burst is noticed in its own frame. Leaving
    // stateFight keeps this from firing again.
    if (state == stateFight && bursts == targets.count) {
        state = statePause;
        timer = -pauseSeconds;
    }
    SettleIce(bursts, dt);
    RebuildWall();
    CommitSprites(dt);
    // Full frost comes at an ice level of 5.6. With an opaque body, level 2.8 gives frost 0.5, so
    // the fire has alpha 0.75 and the frost 0.25.
    const float frost = std::clamp(iceLevel / (0.7f * maxIce), 0.0f, 1.0f);
    const float bodyAlpha = body.GetAlpha(0);
    aura.SetGroupAlpha(0, bodyAlpha - frost * frost);
    aura.SetGroupAlpha(1, bodyAlpha * frost * frost);
    aura.Update(dt);
    effects.Update(dt);
    Tremble();
}

// Works on a copy of the timer, so a case can reset the clock without upsetting its later tests.
// The fight itself has no case: Update ends it when the last fireball bursts.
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
            // Kept before the head moves, so that LayWallFire knows the stretch covered in this
            // frame.
            const float startHead = wallHead;
            const float p = std::min(t / 4, 1.0f);
            wallHead = std::clamp(EaseOut(p), 0.0f, 1.0f);
            const float q = std::min(t / 6, 1.0f);
            // The tail stays at 0 until the eased value passes 0.4 / 1.4, about 0.29, then catches
            // up with the head at 6 s, which puts the wall out.
            wallTail = std::clamp(1.4f * EaseOut(q) - 0.4f, 0.0f, 1.0f);
            if (wallHead < 1)
                LayWallFire(seconds, startHead);
            body.SetAlpha(0, std::clamp(t - 3, 0.0f, 1.0f));
            // Reached in each frame from 4 s on; ArmTargets skips fireballs already armed, so
            // their countdowns are not restarted.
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
        // Until interaction 1 is done this case repeats, while CommitSprites fades the feathers.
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
    // The rate falls from 45 flames a second at the start of the wall to 5 at its end. At head 0.5
    // a frame of 0.02 s owes half a flame, and the carry turns that into one about every second
    // frame.
    const float owed = (5 + 40 * (1 - wallHead)) * seconds + wallCarry;
    const float whole = std::trunc(owed);
    wallCarry = owed - whole;
    const auto n = static_cast<std::int32_t>(whole);
    const float s = Scale();
    for (std::int32_t m = 1; m <= n; ++m) {
        // Spaces the flames evenly, the last one on the new head. With n at 0 the loop is skipped,
        // so nothing is divided by zero.
        const float h = startHead + (wallHead - startHead) * static_cast<float>(m) / static_cast<float>(n);
        const float g = (0.6f + 1.2f * h) * s;
        Vector3 at;
        wallPath.EvaluateV3(std::clamp(h + 0.02f, 0.0f, 1.0f), &at);
        // One shader serves all the flames, so place and size are set before each AddParticle; the
        // delay given there spreads the births over the frame.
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
        // Staggers the launches: fireball 0 goes at once, fireball 1 after about 0.86 s, fireball
        // 7 after 6 s.
        targets[i].clock = -6 * static_cast<float>(i) / 7;
    }
}

// Runs once, as it leaves statePause itself. Shards are spread over 0.3 s, the burst over 0.1 s
// and the sparks from 0.2 to 0.5 s. The body stays visible beneath them until the clock passes
// zero and DropFeather fades it.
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
    // The body fades out over 0.2 s while the falling feather fades in by the same amount.
    const float a = std::clamp(1 - t / 0.2f, 0.0f, 1.0f);
    body.SetAlpha(0, a);
    const float p = std::min(t / featherSeconds, 1.0f);
    const Vector3 landing = WorldPoint(629, 571, dragon.z);
    const float k = dragon.z / focalLength;
    const float swing = Squared(1 - p);
    // At p = 0.125 swing is about 0.77, which puts the feather 31 pixels right of the landing
    // point and 100 above it. At p = 1 the offsets are zero and it rests exactly there.
    const Vector3 at = landing
        + Vector3{40 * swing * std::sin(4 * pi * p) * k, (-128 * swing - 2 * (1 - std::cos(4 * pi * p))) * k, 0};
    fallingFeather.SetAlpha(0, 1 - a);
    feather.SetAlpha(0, p * p);
    for (Sprite* sprite : {&fallingFeather, &feather}) {
        sprite->SetPositionV3(&at);
        sprite->SetScale(k, k);
        sprite->SetRotationX(std::sin(8 * pi * p) * (1 - p) * DegToRad(12));
        sprite->SetRotation(std::sin(4 * pi * p) * (1 - p) * DegToRad(16));
    }
    if (t >= featherSeconds) {
        SetFlagOnce(u"PhoenixFeatherFallen");
        state = stateOver;
        timer = 0;
    }
}

// Returns how many fireballs have burst; the running count passed to StepTarget covers those
// earlier in the pool.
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

// Moves the fireball first, then aims its shaders and updates the emitter last, so new particles
// are born at the new position and with its velocity.
void PhoenixDragon::StepTarget(PhoenixDragonItem& target, std::int32_t burstsSoFar, float seconds)
{
    target.clock += seconds;
    if (target.targetState == PhoenixDragonItem::orbiting) {
        // A fireball crawls past the front of the dragon and races round its back.
        const Vector3 away = Normalized(target.position - dragon);
        // 0 straight in front, 0.5 beside and 1 straight behind the dragon, which makes the speed
        // factor below 1, 2.5 and 4.
        const float behind = std::clamp((away.z + 1) / 2, 0.0f, 1.0f);
        target.pathPosition += (1 + 3 * behind) * target.speed * seconds;
        while (target.pathPosition > 1)
            target.pathPosition -= 1;
    } else if (target.targetState == PhoenixDragonItem::hit) {
        // Clamped, not wrapped, because reaching 1 is what sets off the burst below.
        target.pathPosition = std::clamp(target.pathPosition + target.speed * seconds, 0.0f, 1.0f);
    }
    target.emitter.SetGroupAlpha(PhoenixDragonItem::fireGroup,
                                 target.targetState <= PhoenixDragonItem::armed ? 0.0f : 1.0f);
    float timeFactor = 1;
    const Vector3 previous = target.position;
    if (target.targetState == PhoenixDragonItem::armed && target.clock > 0) {
        target.flightPath.EvaluateV3(target.pathPosition, &target.position);
        target.targetState = PhoenixDragonItem::orbiting;
        // A zero clock holds back the orbit test below until the next frame. Having left the armed
        // state, the fireball gets its sources just once.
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
    // With no time passed there is no pace to work out; skipping the step avoids a division by
    // zero and keeps the last direction and speed.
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
    // With radius 24000 and the dragon at 40000, a fireball in front sorts at -16000 and one
    // behind at -64000, either side of the body at -40000.
    target.emitter.SetDepth(target.position.z < dragon.z ? target.radius - dragon.z : -dragon.z - target.radius);
    target.emitter.Update(timeFactor * seconds);
}

void PhoenixDragon::BurstTarget(PhoenixDragonItem& target, std::int32_t burstsSoFar)
{
    tremorClock = 0;
    tremorDuration = burstTremor;
    // The ice leaps to between 6 and 8, and SettleIce then draws it back towards the burst count.
    iceLevel = std::clamp(static_cast<float>(burstsSoFar) + 6, 0.0f, maxIce);
    target.pathPosition = 1;
    target.targetState = PhoenixDragonItem::burst;
    target.clock = 0;
    target.emitter.ClearSources();
    // The splash shader is shared, so it is placed and aimed anew before the particles are added.
    // The aim point lies behind the burst, which throws the splash at the viewer.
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
    // Closes a share of the gap equal to the seconds passed: level 6 with goal 1 drops to 5.5 in
    // 0.1 s.
    iceLevel = std::clamp(iceLevel + (goal - iceLevel) * seconds, 0.0f, maxIce);
    // A step longer than a second would overshoot, so crossing the goal in either direction ends
    // on it.
    if ((before < goal && iceLevel > goal) || (before > goal && iceLevel < goal))
        iceLevel = goal;
}

// Lit between tail and head, softened over four points at each end, widening along the
// coil, dimmed where it runs towards or away from the viewer; its fire scrolls along it.
void PhoenixDragon::RebuildWall()
{
    const float c = -4.0f / 3 * wallClock;
    // Keeps just the fraction, so the texture coordinate stays small however long the wall burns;
    // the whole repeats dropped do not show.
    const float scroll = c - std::trunc(c);
    const std::int32_t n = wallPath.points.count;
    // A single point would make last zero, and u is divided by it.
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
        // The viewer is at the origin, so p is also the line of sight; 1 means the wall runs
        // straight along it, and g then dims it to nothing.
        const float facing = std::clamp(std::fabs(Dot(Normalized(p), tangent)), 0.0f, 1.0f);
        const float g = 1 - facing * facing;
        const Vector3 side = Normalized(Cross(p - bend, tangent));
        const float halfWidth = (48 + 220 * u * u * u) * s;
        float a = i == 0 || i == n - 1 ? 0.0f : 1.0f;
        // Two points past the head leave half the opacity, four leave none; the tail mirrors this.
        if (fi >= headIndex)
            a *= 1 - (fi - headIndex) / 4;
        if (fi <= tailIndex)
            a *= 1 - (tailIndex - fi) / 4;
        a = std::clamp(a, 0.0f, 1.0f);
        // Without these two fades the softened ends would leave a glow at the start before the
        // wall rises and at the far end after it has burnt out.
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
    // Squared, so early ice stays faint: level 4 gives a quarter, level 8 all of the body's alpha.
    // The ice also vanishes with the body.
    ice.SetAlpha(0, body.GetAlpha(0) * Squared(iceLevel / maxIce));
    ice.SetDepth(1 - dragon.z);
    ice.Commit();
    if (state >= stateOver) {
        // Takes one second from full alpha; the resting feather follows as its square and so dims
        // sooner.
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
    // Also covers the negative clock before the dragon appears and a duration still at zero.
    if (t <= 0 || t >= d)
        return;
    const float fade = Squared(1 - t / d);
    const float v = (0.02f + 0.003f * (1 - std::cos(23 * pi * t))) * fade;
    const float w = (0.02f + 0.003f * (1 - std::cos(27 * pi * t))) * fade;
    const auto displayWidth = static_cast<float>(GameProcess::GetDisplayWidth());
    const auto displayHeight = static_cast<float>(GameProcess::GetDisplayHeight());
    // Shifting by half the added size keeps the zoom centred. At full strength on a display 1280
    // wide, 2 percent leaves 12.8 pixels to spare on each side, more than the 8 pixel sway.
    ShaderManager::Instance()->SetScreenTransform(8 * fade * std::sin(22 * pi * t) - displayWidth * v / 2,
                                                  8 * fade * std::cos(25 * pi * t) - displayHeight * w / 2, 1 + v,
                                                  1 + w);
}
