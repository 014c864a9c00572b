/*
 * Plays a timed spell scene built from a sprite, two bolts and two particle emitters. Start
 * prepares everything and queues the first smoke trail with staggered delays; Update then moves
 * through the states, calling Strike and FallingTrail at their moments, and Render draws the
 * result. One timer drives the states and is set below zero to make a state wait. The figure's
 * alpha also drives the aura, and its scale carries the size factor to the later steps.
 */
#include "Game/setpieces/enchantressinterfere.h"

#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/menusystem.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float streakSeconds = 0.6f;
constexpr float fadeOutSeconds = 0.4f;
constexpr std::int32_t trailPoints = 40;

struct Range {
    float min, max;
};

// The drift of a wisp facing right; facing left (d = -1) mirrors it.
void SetWispMotion(ParticleShader0& shader, float d, float h, Range accelX, Range accelY, float depth)
{
    // Negating a range also swaps its ends, so that min stays below max: {-90, -30} becomes {30,
    // 90}.
    const auto mirrored = [d](Range r) { return d < 0 ? Range{-r.max, -r.min} : r; };
    const Range x = mirrored(accelX);
    const Range y = mirrored(accelY);
    shader.SetDirectionAngle(-pi * d, -pi * d);
    shader.SetSpeed(10 * h, 30 * h);
    shader.SetAcceleration(x.min, x.max, y.min, y.max);
    shader.SetDrag(0, 1);
    shader.SetStartRotation(-0.15f * pi, 0.15f * pi, 0, 0, 0, twoPi);
    shader.SetRotationSpeed(0, 0, 0, 0, -0.1f * pi, 0.1f * pi);
    const Vector2 depthRange{0, depth};
    shader.SetDepthRange(&depthRange);
    // EmitWisps replaces this box and centre before each wisp is added.
    shader.SetRectangle(128, 16, true);
    shader.SetCenter(-32, -8, 0);
}

} // namespace

// Only the state and timer change here. Particles may remain in the emitters, but Update and
// Render skip them while the state is negative, and the next Start resets both emitters.
void EnchantressInterfere::Stop()
{
    state = -1;
    timer = 0;
}

// The order matters: position must be stored before SetUpShaders, which places the aura and the
// stars around it, and the shaders must be set up before the trail loop emits wisps through them.
void EnchantressInterfere::Start(const Vector3* where, float facing, float h, float holdSeconds, float delay)
{
    Stop();
    position = *where;
    const float d = facing < 0 ? -1.0f : 1.0f;

    SetWholeImage(figure, FindTexture("nav.enchantress"));
    figure.SetColor(0xFF183F65);
    figure.SetAnchor(0.5f, 0.5f);
    // The factor h is kept nowhere else: Update, Strike and FallingTrail read it back from
    // figure.scaleX, so rescaling the figure also changes the bob, the spark positions, the bolts
    // and the second trail.
    figure.SetScale(h, h);
    figure.SetAlpha(0, 0);
    figure.SetAlpha(1, 0.4f);
    figure.SetBlend(1, tintedBlend);
    for (Lightning& bolt : bolts)
        bolt.Stop();

    SetUpShaders(d, h);
    wispEmitter.Reset();
    wispEmitter.SetDepthSort(true);
    wispEmitter.SetShader(broadWisps, &wispShader);
    wispEmitter.SetShader(thinWisps, &thinWispShader);
    auraEmitter.Reset();
    auraEmitter.SetDepthSort(true);
    auraEmitter.SetShader(auraGroup, &auraShader);
    auraEmitter.SetShader(starGroup, &starShader);
    auraEmitter.SetShader(sparkGroup, &sparkShader);
    const Vector2 auraRate{7, 9};
    const Vector2 busyRate{10, 14};
    const Vector2 noDelay{0, 0};
    // The order of these calls fixes the source indices: 0 is the aura, 1 the stars, and 2 and 3
    // the sparks that Update places by index.
    auraEmitter.AddSource(auraGroup, &auraRate, &noDelay);
    auraEmitter.AddSource(starGroup, &busyRate, &noDelay);
    auraEmitter.AddSource(sparkGroup, &busyRate, &noDelay);
    auraEmitter.AddSource(sparkGroup, &busyRate, &noDelay);
    // The aura starts emitting at once but unseen, so it is already populated when the figure
    // fades in.
    for (std::int32_t group : {auraGroup, starGroup, sparkGroup})
        auraEmitter.SetGroupAlpha(group, 0);

    state = stateStreak;
    // Both clocks reach zero when the streak is over: with a delay of 1 they start at -1.6, and
    // the fade-in begins 1.6 seconds later.
    timer = bobClock = -(delay + streakSeconds);
    hold = holdSeconds;
    PlaySfx("sfx.enchantress", 0);
    const Vector3 from = position + Vector3{-400 * d * h, -160 * h, 0};
    const Vector3 to = position + Vector3{100 * d * h, -160 * h, 0};
    // The whole streak is queued in this one call. The point runs from 400 units behind the figure
    // to 100 in front, and the delay grows with a squared, so wisps follow each other ever more
    // slowly towards the end.
    for (std::int32_t j = 0; j < trailPoints; ++j) {
        const float a = static_cast<float>(j) / (trailPoints - 1);
        const Vector3 p = from + (to - from) * EaseOut(a);
        // The box grows from 32 to 360 units, times h, and is full height from the middle of the
        // path: a = 0.25 gives 32 + 328 x 0.25 = 114.
        const float tall = (32 + 328 * std::min(4 * a * a, 1.0f)) * h;
        EmitWisps(j, {p.x - 16 * h, p.y, p.z}, 32 * h, tall, delay + streakSeconds * a * a);
    }
    SetSubtitleAnchor(670);
}

void EnchantressInterfere::SetUpShaders(float d, float h)
{
    for (ParticleShader0* wisps : {&wispShader, &thinWispShader}) {
        const bool broad = wisps == &wispShader;
        if (broad) {
            StartCentredShader(*wisps, "fire6", tintedBlend, 2.3f, 3.6f);
            SetWispMotion(*wisps, d, h, {-90 * h, -30 * h}, {-20 * h, -10 * h}, 10);
        } else {
            StartCentredShader(*wisps, "fire7", tintedBlend, 1.8f, 2.6f);
            SetWispMotion(*wisps, d, h, {-30 * h, 0}, {-10 * h, 0}, 12);
        }
        wisps->SetSize(broad ? 3 * h : 1.5f * h, broad ? 4 * h : 2 * h);
        // The size starts at 0.6 and ends at 1, with most of the growth early: the second key, at
        // t = 1/9, is already about 0.80.
        AddEasedSizeKeys(*wisps, 10, 0.6f, 0.4f, 6);
        AddKeys(*wisps, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 1}, {0.5f, 1}, {1, 0}});
        wisps->SetColors(broad ? 0xFF000000 : 0xFF220C10, broad ? 0xFF120E18 : 0xFF24092A);
    }

    const Vector3& p = position;
    StartCentredShader(auraShader, "snow", additiveTinted, 1.8f, 3.4f);
    auraShader.SetRectangle(32 * h, 256 * h, false);
    auraShader.SetCenter(p.x - 16 * h, p.y - 96 * h, p.z);
    auraShader.SetSpeed(0, 0);
    SetScreenSpin(auraShader, 0, twoPi, 0, 0);
    auraShader.SetSize(1.6f * h, 1.8f * h);
    AddEasedSizeKeys(auraShader, 8, 0.5f, 0.4f, 2);
    AddKeys(auraShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.52f}, {0.4f, 0.52f}, {1, 0}});
    AddColourKeys(auraShader, {{0, 0xFF7F1BD4}, {0.2f, 0xFF7F1BD4}, {0.6f, 0xFFE2580D}, {1, 0xFFE2580D}});

    StartCentredShader(starShader, "star5", additiveTinted, 4.2f, 5.4f);
    starShader.SetRectangle(32 * h, 128 * h, false);
    starShader.SetCenter(p.x - 16 * h, p.y + 64 * h, p.z);
    starShader.SetDirectionAngle(0, 0);
    // Speeds of both signs along a single angle spread the stars to both sides.
    starShader.SetSpeed(-128 * h, 128 * h);
    starShader.SetDragX(0, 1);
    starShader.SetDragY(0, 4);
    starShader.SetAcceleration(0, 0, -100 * h, -100 * h);
    starShader.SetOscillationX(8 * h, 16 * h, 0.2f * pi, 0.4f * pi, 0, twoPi, 0, 0);
    SetScreenSpin(starShader, 0, twoPi, 0, 0);
    starShader.SetSize(0.1f * h, 0.25f * h);
    AddKeys(starShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.8f}, {0.7f, 0.8f}, {1, 0}});
    starShader.SetColors(0xFFC786FF, 0xFFFAAE84);
    starShader.SetPhase(0, 1);

    StartCentredShader(sparkShader, "fire6", additiveTinted, 0.8f, 1.2f);
    sparkShader.SetRectangle(1, 1, true);
    // The centre stays at the origin because the source offsets set in Update are full positions,
    // not distances from the figure.
    sparkShader.SetCenter(0, 0, 0);
    sparkShader.SetDirectionAngle(0, twoPi);
    sparkShader.SetSpeed(10 * h, 40 * h);
    sparkShader.SetAttractToStart(100 * h, 100 * h);
    sparkShader.SetStartRotation(-0.15f * pi, 0.15f * pi, 0, 0, 0, twoPi);
    sparkShader.SetRotationSpeed(0, 0, 0, 0, -0.2f * pi, 0.2f * pi);
    sparkShader.SetSize(0.5f * h, 0.8f * h);
    AddKeys(sparkShader, &ParticleShader0::AddSizeKey, {{0, 1}, {1, 0.5f}});
    AddKeys(sparkShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 1}, {0.5f, 1}, {1, 0}});
    sparkShader.SetColors(0xFFFF4222, 0xFF773BFF);
}

// All wisps share these two shaders, so the box has to be written before the AddParticle calls it
// is meant for.
void EnchantressInterfere::EmitWisps(std::int32_t index, const Vector3& corner, float w, float h, float delay)
{
    for (ParticleShader0* wisps : {&wispShader, &thinWispShader}) {
        wisps->SetRectangle(w, h, true);
        wisps->SetCenter(corner.x, corner.y, corner.z);
    }
    wispEmitter.AddParticle(broadWisps, delay);
    if (index % 2 == 0)
        wispEmitter.AddParticle(thinWisps, delay);
}

void EnchantressInterfere::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    bobClock += seconds;
    // The branches are exclusive, so one Update makes at most one change of state, even after a
    // long frame. Each change sets the timer anew and drops the overshoot.
    if (state == stateStreak && timer > 0) {
        figure.SetAlpha(0, std::min(timer / fadeInSeconds, 1.0f));
        if (timer >= fadeInSeconds) {
            state = stateHold;
            timer = -hold;
        }
    } else if (state == stateHold && timer > 0) {
        Strike();
    } else if (state == stateStruck && timer > 0) {
        FallingTrail();
    } else if (state == stateFading && timer > 0) {
        figure.SetAlpha(0, 1 - std::min(timer / fadeOutSeconds, 1.0f));
        // The figure is gone after 0.4 seconds, but the piece stays active until the smoke has
        // cleared. Only then does the subtitle anchor leave the 670 set by Start.
        if (timer >= fadeOutSeconds && wispEmitter.GetParticleCount() == 0) {
            SetSubtitleAnchor(78);
            Stop();
        }
    }

    const float s = figure.scaleX;
    const float a = figure.GetAlpha(0);
    for (std::int32_t group : {auraGroup, starGroup, sparkGroup})
        auraEmitter.SetGroupAlpha(group, a);
    // The bob is 12 units each way, times the scale, with a period of 8 seconds. Its clock runs on
    // through the state changes, so the motion doesn't jump when the timer is reset.
    const Vector3 bobbed = position + Vector3{0, 12 * s * std::sin(pi / 4 * bobClock), 0};
    // Strike removes both spark sources, which leaves two; the check keeps indices 2 and 3 from
    // being used after that. The offsets are set before the emitter updates, so new sparks follow
    // the bob.
    if (auraEmitter.GetSourceCount() == 4) {
        const Vector3 left = bobbed + Vector3{-128 * s, -128 * s, 0};
        const Vector3 right = bobbed + Vector3{128 * s, -128 * s, 0};
        auraEmitter.SetSourceOffset(2, &left);
        auraEmitter.SetSourceOffset(3, &right);
    }
    auraEmitter.Update(seconds);
    wispEmitter.Update(seconds);
    figure.SetPositionV3(&bobbed);
    figure.Commit();
    for (Lightning& bolt : bolts)
        bolt.Update(seconds);
}

// Fires one bolt from each side of the figure and ends the sparks, while the aura and star sources
// keep running. With the timer at 0, the next Update that advances time starts the second trail.
void EnchantressInterfere::Strike()
{
    const float s = figure.scaleX;
    for (std::int32_t i = 0; i < 2; ++i) {
        // The factor 2 * i - 1 is -1 and then 1, giving the spots of the two spark sources without
        // the bob.
        const Vector3 from = position + Vector3{static_cast<float>(2 * i - 1) * 128 * s, -128 * s, 0};
        const Vector3 to = from + Vector3{0, -768 * s, 0};
        bolts[i].Build(&from, &to, 0xFFFF7855, 0xFF7EFAFF, 0.4f, 2, 2, 0.3f, 0, globalRng.NextFloat() < 0.5f);
        bolts[i].SetWidth(3 * s, 3 * s);
        bolts[i].SetFlareAlpha(0.4f);
    }
    PlaySfxEx("sfx.wandsuperhit", 0.65f, 0.5f, 0);
    auraEmitter.RemoveSources(sparkGroup);
    timer = 0;
    state = stateStruck;
}

// Queues 40 wisps along a sine path with two full swings of 64 units to each side, while y goes
// from +180 to -190 around the figure's centre, all times the scale. The delays run from 0.2 to
// 0.5 seconds.
void EnchantressInterfere::FallingTrail()
{
    const float s = figure.scaleX;
    for (std::int32_t j = 0; j < trailPoints; ++j) {
        const float a = static_cast<float>(j) / (trailPoints - 1);
        const Vector3 p{position.x + 64 * s * std::sin(4 * pi * a), position.y + 180 * s - 370 * s * a, position.z};
        EmitWisps(j, {p.x - 8 * s, p.y, p.z}, 16 * s, 16 * s, 0.2f + 0.3f * a);
    }
    state = stateFading;
    // The figure begins to fade after 0.3 seconds, while the trail is still appearing.
    timer = -0.3f;
}

void EnchantressInterfere::Render()
{
    if (!IsActive())
        return;
    // The draw order puts the smoke over the bolts, the figure and the aura.
    auraEmitter.Render();
    figure.Render();
    for (Lightning& bolt : bolts)
        bolt.Render();
    wispEmitter.Render();
}
