/*
 * Animates an acquired item from where it was found to its slot. Start builds the path and the
 * trail, then Update steps through the states: 100 is set up but not yet updated, 0 pops the item
 * up on a spring, 1 flies it along the path, 2 lands it with a flash, and -1 is idle. A quick
 * flight skips the pop-up, the outline, the trail and the flash. Each phase method moves to the
 * next state and resets phaseClock, while totalClock runs on across the phases to time the trail.
 */
#include "Game/effects/acquireitemeffect.h"

#include "Engine/bspline.h"
#include "Engine/Win32/gameprocess.h"
#include "Game/core/players.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Resources/itexture.h"

#include <algorithm>
#include <cmath>

namespace {

// The trail's particle groups.
constexpr std::int32_t trailSlashGroup = 0;
constexpr std::int32_t trailStarGroup = 1;
constexpr float outlineRadius = 1.6f;
constexpr float outlineInSeconds = 0.1f;
constexpr float flashSeconds = 1.1f;
constexpr float trailLife[2] = {1.8f, 2.2f};
constexpr float pushFromStart = -20;
constexpr float maxSlashTilt = DegToRad(10);
constexpr std::uint32_t trailColours[2] = {0xFFDF5011, 0xFF7757DF};

// Particles of the group born now, spread evenly over the frame.
void AddSpread(ParticleEmitter& emitter, std::int32_t group, std::int32_t count, float seconds)
{
    // Four particles in a frame of 0.02 s get the offsets 0, 0.005, 0.01 and 0.015, so the trail
    // doesn't clump at frame boundaries.
    for (std::int32_t i = 0; i < count; ++i)
        emitter.AddParticle(group, seconds * static_cast<float>(i) / static_cast<float>(count));
}

// The whole particles owed at the rate this frame; the fraction stays in the carry.
std::int32_t TakeWhole(float rate, float seconds, float& carry)
{
    // At a rate of 150, a frame of 0.016 s and a carry of 0.5, 2.9 are owed: 2 are born and 0.9
    // carries over. Rounding without the carry would make the density depend on the frame rate.
    const float owed = rate * seconds + carry;
    const auto whole = static_cast<std::int32_t>(owed);
    carry = owed - static_cast<float>(whole);
    return whole;
}

void SetUpTrailShader(ParticleShader0& shader, const char* image)
{
    StartCentredShader(shader, image, additiveTinted, trailLife[0], trailLife[1]);
    shader.SetDirectionAngle(0, twoPi);
    shader.SetDrag(0, 2);
    shader.SetAttractToStart(pushFromStart, pushFromStart);
    shader.SetColors(trailColours[0], trailColours[1]);
}

} // namespace

void AcquireItemEffect::Start(IResource* picture, IResource* mask, float fromX, float fromY, float toX, float toY,
                              float slotScale, bool quickFlight, float delay)
{
    Stop();
    auto* texture = dynamic_cast<ITexture*>(picture);
    if (!texture || !mask)
        return;
    quick = quickFlight;
    state = 100;
    // Negative clocks express the delay: the phase methods return while phaseClock is not above 0,
    // and the scale of 0 keeps the item without size until then.
    phaseClock = totalClock = springClock = -delay;
    slashCarry = starCarry = 0;
    position = start = {fromX, fromY};
    target = {toX, toY};
    itemScale = {slotScale, slotScale};
    springScale = scale = {0, 0};
    springVelocity = progress = outlineAlpha = 0;

    const Vector2 d{toX - fromX, toY - fromY};
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    // The direction below divides by the distance. Start and target at one spot therefore end the
    // effect, which was already marked as started.
    if (distance < nearZero) {
        Stop();
        return;
    }
    const Vector2 n{d.x / distance, d.y / distance};
    motionAngle = Atan2Safe(n.x, -n.y);

    const float screenHeight = static_cast<float>(GameProcess::GetScreenHeight());
    // Negative lift raises the middle of the path. It vanishes for a vertical flight and is
    // greatest for a level one: for a step of 300, 400 the distance is 500, n.y is 0.8 and the
    // last factor is 0.36.
    const float lift = -distance * EaseOut(fromY / screenHeight) * (1 - n.y * n.y);
    BSpline spline;
    spline.AddPoint(fromX, fromY, 0);
    spline.AddPoint(toX, fromY + lift, 0);
    // Lies straight above the target, 75 pixels for a distance of 500, so the path comes down into
    // the slot.
    spline.AddPoint(toX, toY - 0.15f * distance, 0);
    spline.AddPoint(toX, toY, 0);
    flightPath.SetFromSpline(&spline, pathSegments);

    SetWholeImage(item, texture);
    item.SetBlend(0, alphaBlend);
    item.SetAnchor(0.5f, 0.5f);
    item.SetPosition(fromX, fromY, 0);
    item.SetScale(slotScale, slotScale);
    item.SetRotation(0);
    item.SetAlpha(0, 1);
    // Layer 1 is the flash and stays hidden until Land raises it.
    item.SetAlpha(1, 0);
    outline.Setup(&item, outlineRadius, 0xFF000000, tintedBlend);
    outline.SetAlpha(0);

    SetUpShaders();
    trail.Reset();
    trail.SetShader(trailSlashGroup, &slashShader);
    trail.SetShader(trailStarGroup, &starShader);
}

void AcquireItemEffect::SetUpShaders()
{
    SetUpTrailShader(slashShader, "hint_slash");
    slashShader.SetStartRotation(0, 0, 0, 0, pi / 2, pi / 2);
    AddKeys(slashShader, slashShader.alphaCurve, {{0, 0}, {0.15f, 0.4f}, {0.7f, 0.4f}, {1, 0}});
    AddKeys(slashShader, slashShader.sizeCurve, {{0, 0.35f}, {0.3f, 0.25f}, {1, 0.25f}});

    SetUpTrailShader(starShader, "star6");
    starShader.SetStartRotation(0, 0, 0, 0, 0, twoPi);
    starShader.SetRotationSpeed(0, 0, 0, 0, -pi / 10, pi / 10);
    AddKeys(starShader, starShader.alphaCurve, {{0, 0}, {0.15f, 0.8f}, {0.4f, 0.8f}, {1, 0}});
    AddKeys(starShader, starShader.glowCurve, {{0, 0}, {0.3f, 1}, {1, 0}});
    AddKeys(starShader, starShader.sizeCurve, {{0, 1.4f}, {1, 0.8f}});
}

void AcquireItemEffect::Render()
{
    if (!IsActive() || state == 100)
        return;
    trail.Render();
    outline.Render();
    item.Render();
}

void AcquireItemEffect::Update(float seconds)
{
    if (!IsActive())
        return;
    phaseClock += seconds;
    totalClock += seconds;
    springClock += seconds;
    if (state == 100)
        state = quick ? 1 : 0;
    const Vector2 previous = position;
    // Plain ifs let a state change reach the next method in the same Update, but phaseClock is 0
    // by then, so the new phase starts moving one frame later.
    if (state == 0)
        PopUp();
    if (state == 1)
        Fly();
    if (state == 2) {
        Land();
        // Land may have ended the effect, and then nothing more is to be emitted or laid out.
        if (!IsActive())
            return;
    }

    // A frame without movement has no direction, so the last angle is kept.
    if (position.x != previous.x || position.y != previous.y)
        motionAngle = Atan2Safe(position.x - previous.x, previous.y - position.y);
    if (progress >= 1)
        motionAngle = pi / 2;
    if (!quick && (state == 1 || state == 2))
        EmitTrail(seconds);

    item.SetAlpha(0, 1);
    item.SetScale(scale.x, scale.y);
    item.SetPosition(position.x, position.y, 0);
    item.Commit();
    trail.Update(seconds);
    outline.SetCentre(position.x, position.y);
    outline.SetScale(scale.x, scale.y);
    outline.SetAlpha(outlineAlpha);
    outline.Layout();
}

void AcquireItemEffect::PopUp()
{
    const float t = phaseClock;
    if (t <= 0)
        return;
    float s = springScale.x;
    float& v = springVelocity;
    // Fixed steps keep the spring independent of the frame rate, and the unused rest stays in
    // springClock. It pulls towards scale 1, with stronger damping above 1 (80 against 10) to
    // restrain the overshoot. From rest at 0 the first acceleration is 700.
    while (springClock >= springStep) {
        springClock -= springStep;
        const float a = 700 * (1 - s * s) - v * (s > 1 ? 80.0f : 10.0f);
        s += v * springStep + a * (springStep * springStep / 2);
        v += a * springStep;
    }
    springScale = scale = {s, s};
    outlineAlpha = quick ? 0 : std::min(t / outlineInSeconds, 1.0f);
    if (t >= popSeconds) {
        phaseClock = 0;
        state = 1;
    }
}

void AcquireItemEffect::Fly()
{
    const float t = phaseClock;
    if (t <= 0)
        return;
    const float duration = quick ? quickFlightSeconds : flightSeconds;
    const float m = std::min(t / duration, 1.0f);
    // The position follows the eased progress, while scale and outline below follow the linear m.
    progress = EaseOut(m);
    flightPath.EvaluateXY(progress, position.x, position.y);
    // Falls from 1 at the start through 0.5 halfway to 0 on arrival.
    if (!quick)
        outlineAlpha = 0.5f + 0.5f * std::cos(pi * m);
    const float bump = 0.3f * RaisedCosine(twoPi * m);
    // Blends from full size to the slot's scale: halfway to a slot scale of 0.4 this is 0.5 + 0.2
    // = 0.7, plus the bump.
    scale = {(1 - m) + m * itemScale.x + bump, (1 - m) + m * itemScale.y + bump};
    if (t >= duration) {
        phaseClock = 0;
        state = 2;
    }
}

void AcquireItemEffect::Land()
{
    const float t = phaseClock;
    if (t <= 0)
        return;
    if (!quick) {
        const float l = std::min(t / flashSeconds, 1.0f);
        item.SetAlpha(1, RaisedCosine(twoPi * EaseOutCubic(l)));
    }
    // The trail decides the end, not the flash. A quick flight emits no particles, so it stops at
    // its first landing frame with time on the clock.
    if (trail.GetParticleCount() == 0)
        Stop();
}

void AcquireItemEffect::EmitTrail(float seconds)
{
    // Counted from the end of the delay, pop-up included. Emission goes on while both groups fade;
    // at alpha 0 they are killed, which lets Land find the trail empty and stop.
    if (totalClock > trailSeconds) {
        const float alpha = std::max(trail.GetGroupAlpha(trailSlashGroup) - seconds / trailFadeSeconds, 0.0f);
        trail.SetGroupAlpha(trailSlashGroup, alpha);
        trail.SetGroupAlpha(trailStarGroup, alpha);
        if (alpha <= 0) {
            trail.KillGroup(trailSlashGroup);
            trail.KillGroup(trailStarGroup);
            slashCarry = starCarry = 0;
            return;
        }
    }
    const bool low = IsLowDetail();
    const float p = progress;
    const float p3 = Cubed(p);
    // The cube holds the rate up until late in the flight: in high detail slashes go from 150
    // through 140 at half progress down to 70 at the slot.
    const float slashRate = (low ? 100.0f : 150.0f) - p3 * (low ? 60.0f : 80.0f);
    const float starRate = (low ? 40.0f : 60.0f) - p3 * (low ? 20.0f : 40.0f);
    const std::int32_t slashes = TakeWhole(slashRate, seconds, slashCarry);
    const std::int32_t stars = TakeWhole(starRate, seconds, starCarry);

    // The emission box grows with progress, from 4 by 4 to 40 by 66 for slashes. These shader
    // settings precede AddSpread so that they are in place for this frame's particles.
    const float slashWidth = 36 * p3 + 4;
    const float slashHeight = 62 * p3 + 4;
    SetEmissionBox(slashShader, position.x - slashWidth / 2, position.y - slashHeight / 2, slashWidth, slashHeight,
                   true);
    const float slashLife = 0.6f * p + 0.3f;
    slashShader.SetLife(slashLife, slashLife);
    // The spread around the direction of motion narrows from 10 degrees to 2.5 at half progress
    // and 0 at the slot.
    const float tilt = maxSlashTilt * Squared(1 - p);
    slashShader.SetStartRotation(0, 0, 0, 0, motionAngle - tilt, motionAngle + tilt);
    slashShader.SetSize(p + 0.85f, p + 0.85f);

    const float starWidth = 22 * p3 + 20;
    const float starHeight = 48 * p3 + 20;
    SetEmissionBox(starShader, position.x - starWidth / 2, position.y - starHeight / 2, starWidth, starHeight, true);
    const float starLife = EaseOut(p) * 1.2f + 0.4f;
    starShader.SetLife(starLife, starLife);

    AddSpread(trail, trailSlashGroup, slashes, seconds);
    AddSpread(trail, trailStarGroup, stars, seconds);
}

void AcquireItemEffect::Stop()
{
    // Leaves particles and carries as they are; Start resets them before the next run.
    state = -1;
    phaseClock = 0;
}
