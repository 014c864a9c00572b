/*
 * Turns configured ranges and curves into individual particles. InitParticle draws a particle's
 * random values once and stores them in it, UpdateParticle moves it from those values and
 * evaluates the curves, and GetRenderParams converts the result for drawing. Changing a range
 * therefore affects only particles made later, while curves, drag, flips and the attractor point
 * are read at every step and affect live ones too. The order of the random draws is part of the
 * behaviour: reordering them changes what a given seed produces.
 */
#include "Engine/particleshader.h"

#include "Strevan/Common/exception.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Graphics/color.h"
#include "Strevan/Resources/surface.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* particleShaderSourceFile = "Source/Engine/particleshader";
constexpr float emissionAlphaLevel = 128;

// Where a curve of the given period stands at the particle's age: the fraction of the
// life, or of the period when it has one.
float CurveTime(float period, float age, float lifeFraction)
{
    // Takes the age modulo the period, then scales to 0..1: age 5 with period 2 leaves 1, which
    // gives 0.5. The curve thus repeats independently of the life.
    if (period > 0)
        return (age - std::trunc(age / period) * period) / period;
    return lifeFraction;
}

bool HasKeys(const KeyCurve& curve) { return curve.count > 0; }

} // namespace

void ParticleShader0::SetLife(float min, float max)
{
    // Negative lives become 0; UpdateParticle treats such a particle as being at the end of its
    // curves.
    life = {std::max(min, 0.0f), std::max(max, 0.0f)};
}

void ParticleShader0::SetDirectionAngle(float min, float max)
{
    directionMode = directionAngle;
    angle = {min, max};
    angleStep = {};
}

void ParticleShader0::SetDirectionFromPoint(float x, float y, float z, bool away)
{
    directionMode = directionFromPoint;
    directionPoint.Set(x, y, z);
    outward = away;
}

void ParticleShader0::SetAcceleration(float xMin, float xMax, float yMin, float yMax)
{
    SetAcceleration3(xMin, xMax, yMin, yMax, 0, 0);
}

void ParticleShader0::SetAcceleration3(float xMin, float xMax, float yMin, float yMax, float zMin, float zMax)
{
    acceleration[0] = {xMin, xMax};
    acceleration[1] = {yMin, yMax};
    acceleration[2] = {zMin, zMax};
    // Free acceleration and attraction exclude each other: UpdateParticle would add both, so each
    // setter clears the other. Live particles keep the force they drew.
    attraction = {};
}

void ParticleShader0::SetAttractToStart(float min, float max)
{
    attraction = {min, max};
    std::fill(std::begin(acceleration), std::end(acceleration), FloatRange{});
    // With this off, UpdateParticle pulls towards the particle's own base position, which is where
    // it started.
    attractToPoint = false;
}

void ParticleShader0::SetAttractor(float min, float max, float x, float y, float z)
{
    attraction = {min, max};
    // Read at every step, so moving the attractor also redirects live particles that have an
    // attraction.
    attractor.Set(x, y, z);
    std::fill(std::begin(acceleration), std::end(acceleration), FloatRange{});
    attractToPoint = true;
}

void ParticleShader0::SetStartRotation(float xMin, float xMax, float yMin, float yMax, float zMin, float zMax)
{
    startRotation[0] = {xMin, xMax};
    startRotation[1] = {yMin, yMax};
    startRotation[2] = {zMin, zMax};
}

void ParticleShader0::SetRotationSpeed(float xMin, float xMax, float yMin, float yMax, float zMin, float zMax)
{
    rotationSpeed[0] = {xMin, xMax};
    rotationSpeed[1] = {yMin, yMax};
    rotationSpeed[2] = {zMin, zMax};
}

void ParticleShader0::SetColors(std::uint32_t a, std::uint32_t b)
{
    colourA = a;
    colourB = b;
}

void ParticleShader0::SetOscillationX(float ampMin, float ampMax, float freqMin, float freqMax, float phaseMin,
                                      float phaseMax, float phaseRate, float ampRate)
{
    // Amplitude, frequency and phase are drawn per particle. The two rates are plain values that
    // UpdateParticle reads from the shader, so changing them affects live particles as well.
    oscillators[0] = {{ampMin, ampMax}, {freqMin, freqMax}, {phaseMin, phaseMax}, phaseRate, ampRate};
}

void ParticleShader0::SetOscillationY(float ampMin, float ampMax, float freqMin, float freqMax, float phaseMin,
                                      float phaseMax, float phaseRate, float ampRate)
{
    oscillators[1] = {{ampMin, ampMax}, {freqMin, freqMax}, {phaseMin, phaseMax}, phaseRate, ampRate};
}

void ParticleShader0::SetOscillationZ(float ampMin, float ampMax, float freqMin, float freqMax, float phaseMin,
                                      float phaseMax, float phaseRate, float ampRate)
{
    oscillators[2] = {{ampMin, ampMax}, {freqMin, freqMax}, {phaseMin, phaseMax}, phaseRate, ampRate};
}

void ParticleShader0::SetOrbit(float radiusMin, float radiusMax, float growMin, float growMax, float angleMin,
                               float angleMax, float speedMin, float speedMax)
{
    // These axes put the orbit in the xy plane. UpdateParticle subtracts the second axis, so a
    // growing angle turns from +x towards -y, as the direction angles do.
    const Vector3 x{1, 0, 0};
    const Vector3 y{0, 1, 0};
    SetOrbitAxes(radiusMin, radiusMax, growMin, growMax, angleMin, angleMax, speedMin, speedMax, &x, &y);
}

void ParticleShader0::SetOrbitAxes(float radiusMin, float radiusMax, float growMin, float growMax, float angleMin,
                                   float angleMax, float speedMin, float speedMax, const Vector3* axis1,
                                   const Vector3* axis2)
{
    orbitRadius = {radiusMin, radiusMax};
    orbitGrowth = {growMin, growMax};
    orbitAngle = {angleMin, angleMax};
    orbitSpeed = {speedMin, speedMax};
    orbitAxis1 = *axis1;
    orbitAxis2 = *axis2;
}

void ParticleShader0::SetPivot(float x, float y)
{
    pivotX = x;
    pivotY = y;
}

void ParticleShader0::SetBlend(std::int32_t pass, std::int32_t preset)
{
    // Other passes are ignored. A preset of 0 hands the choice back to GetBlend.
    if (pass == 0 || pass == 1)
        blend[pass] = preset;
}

void ParticleShader0::SetEmissionSurface(Surface* surface)
{
    emissionSurface = surface;
    // Pixels gathered from the previous surface must not be used with the new one.
    DropPixelCache();
}

void ParticleShader0::AddKey(float t, float value, KeyCurve* curve)
{
    // Keeps the keys in time order, which EvaluateCurve relies on: a key at 0.2 added after one at
    // 0.5 is stored at 0.5.
    if (curve->count > 0)
        t = std::max(t, (*curve)[curve->count - 1].t);
    *curve->Add() = CurveKey{t, value};
}

void ParticleShader0::AddColorKey(float t, std::uint32_t argb)
{
    // The top byte is ignored, since alpha has its own curve. 0x80FF4000 adds red 255, green 64
    // and blue 0. The three colour curves grow together, so testing redCurve is enough elsewhere.
    AddKey(t, static_cast<float>((argb >> 16) & 0xFF), &redCurve);
    AddKey(t, static_cast<float>((argb >> 8) & 0xFF), &greenCurve);
    AddKey(t, static_cast<float>(argb & 0xFF), &blueCurve);
}

void ParticleShader0::ClearCurves()
{
    for (KeyCurve* curve :
         {&alphaCurve, &glowCurve, &phaseCurve, &redCurve, &greenCurve, &blueCurve, &sizeCurve, &rotationCurve})
        curve->Clear();
    // A period of -1 makes a curve follow the fraction of the life.
    alphaPeriod = glowPeriod = phasePeriod = colourPeriod = sizePeriod = rotationPeriod = -1;
}

void ParticleShader0::SetEmitter(const ChildEmitter& emitter)
{
    // There is one emitter per target group: a second one for the same group replaces the first in
    // its slot. Searching before the limit check lets a full table still accept replacements.
    for (std::int32_t k = 0; k < emitterCount; ++k)
        if (emitters[k].group == emitter.group) {
            emitters[k] = emitter;
            return;
        }
    if (emitterCount == maxEmitters)
        RaiseError("ParticleShader0::SetEmitter > Attempted to add to many emitters", particleShaderSourceFile, 478);
    emitters[emitterCount++] = emitter;
}

void ParticleShader0::AddChildEmitter(std::int32_t group, float rateMin, float rateMax, float startMin,
                                      float startMax, bool fromEnd)
{
    SetEmitter(ChildEmitter{group, fromEnd, startMin, startMax, rateMin, rateMax, 0, 0});
}

float ParticleShader0::EvaluateCurve(float t, const KeyCurve& curve)
{
    if (curve.count == 0)
        return 0;
    if (curve.count == 1)
        return curve[0].value;
    CurveKey start{0, curve[0].value};
    CurveKey end{1, curve[1].value};
    // Stops at the first key not before t, so start lies before t and end at or after it, and the
    // division below is never by zero, even with two keys at one time. Keys (0, 0), (0.5, 10), (1,
    // 4) at t = 0.75 give 10 - 6 * 0.5 = 7.
    for (std::int32_t k = 0; k < curve.count && curve[k].t < t; ++k) {
        start = curve[k];
        if (k + 1 < curve.count)
            end = curve[k + 1];
    }
    const CurveKey& last = curve[curve.count - 1];
    // Past the last key, start and end are the same key and the formula would divide by zero; the
    // curve holds its last value instead.
    if (t > last.t)
        return last.value;
    return start.value + (end.value - start.value) * (t - start.t) / (end.t - start.t);
}

std::uint32_t ParticleShader0::CurveColour(float t) const
{
    const auto channel = [t](const KeyCurve& curve) {
        // Goes through a signed integer because converting a negative float straight to unsigned
        // is undefined.
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(EvaluateCurve(t, curve)));
    };
    // The bits set above red end up as a full alpha byte: 0x12, 0x34 and 0x56 give 0xFF123456.
    // Channels are not masked, so the curves must stay within 0..255; keys from AddColorKey do,
    // and so do the values between them.
    return (((channel(redCurve) | 0xFFFFFF00u) << 8 | channel(greenCurve)) << 8) | channel(blueCurve);
}

std::int32_t ParticleShader0::GetBlend(std::int32_t pass)
{
    const std::int32_t index = pass == 0 ? 0 : 1;
    // An explicit preset wins. Otherwise the choice depends on which curves have keys, and adding
    // keys later can change it.
    if (blend[index] != 0)
        return blend[index];
    const bool coloured = HasKeys(redCurve);
    if (index == 0)
        return coloured ? 6 : 3;
    // Without glow keys there is no second pass: the emitter takes 0 as a sign to leave the second
    // alpha alone.
    if (!HasKeys(glowCurve))
        return 0;
    return coloured ? 7 : 4;
}

void ParticleShader0::CollectEmissionPixels()
{
    const ImageInfo& frames = emissionLayout;
    // Picks one frame of the sheet, counted row by row: with 4 columns, frame 6 is column 2 of row
    // 1. The column and row tests keep single strips at the base offset and avoid a division by
    // zero.
    const std::int32_t f = PhaseToIndex(emissionPhase, frames.frameCount);
    float u = frames.u;
    if (frames.columns >= 2)
        u += static_cast<float>(f % frames.columns) * frames.du;
    float v = frames.v;
    if (frames.rows >= 2 && frames.columns >= 1)
        v += static_cast<float>(f / frames.columns % frames.rows) * frames.dv;
    // The texture coordinates are fractions of the surface, so its size turns them into the pixel
    // corner of the frame.
    const auto x0 = static_cast<std::int32_t>(u * static_cast<float>(emissionSurface->GetWidth()));
    const auto y0 = static_cast<std::int32_t>(v * static_cast<float>(emissionSurface->GetHeight()));
    SetSurfacePixels(emissionSurface, x0, y0, frames.frameWidth, frames.frameHeight, 0, emissionAlphaLevel);
}

void ParticleShader0::SetVelocity(Particle* p, float particleSpeed)
{
    Vector3& velocity = p->motion.velocity;
    switch (directionMode) {
    case directionAngle: {
        // Angle 0 points along +x and a quarter turn along -y.
        const float theta = Draw(angle);
        currentAngleA = theta;
        velocity = Vector3{std::cos(theta), -std::sin(theta), 0} * particleSpeed;
        break;
    }
    case directionStepped:
        // The current angle is used before it is stepped, so with a fixed step of 0.1 from 0 the
        // particles leave at 0, 0.1, 0.2 and so on.
        velocity = Vector3{std::cos(currentAngleA), -std::sin(currentAngleA), 0} * particleSpeed;
        currentAngleA += Draw(angleStep);
        break;
    case directionStepped3D: {
        const float a = currentAngleA;
        const float b = currentAngleB;
        // The angles b and a act as tilt and turn, giving a unit vector: b = 0 points along -y
        // whatever a is.
        velocity = Vector3{std::cos(a) * std::sin(b), -std::cos(b), std::sin(a) * std::sin(b)} * particleSpeed;
        currentAngleA += Draw(angleStepA);
        currentAngleB += Draw(angleStepB);
        break;
    }
    case directionRandom3D: {
        const float alpha = rng.RandomFloat(0, twoPi);
        const float beta = rng.RandomFloat(0, twoPi);
        velocity = Vector3{std::cos(alpha) * std::sin(beta), std::cos(beta), std::sin(alpha) * std::sin(beta)} *
                   particleSpeed;
        break;
    }
    case directionFromPoint: {
        // The position is still the generated one here; a source offset or parent position is
        // added after InitParticle. The point is therefore relative to the source or parent.
        const Vector3 d = p->position - directionPoint;
        const float length = Length(d);
        if (length > 0) {
            velocity = d * (particleSpeed / length);
        } else {
            // A particle generated exactly on the point has no direction of its own, so it gets a
            // random one in the xy plane.
            const float alpha = rng.RandomFloat(0, twoPi);
            velocity = Vector3{std::sin(alpha), std::cos(alpha), 0} * particleSpeed;
        }
        if (!outward)
            velocity = velocity * -1.0f;
        break;
    }
    default:
        break;
    }
}

// Draws whatever the particle keeps for life. It must run after the motion has been reset, and it
// leaves the velocity set by SetVelocity alone.
void ParticleShader0::DrawMotion(ParticleMotion& motion)
{
    motion.acceleration.x = Draw(acceleration[0]);
    motion.acceleration.y = Draw(acceleration[1]);
    motion.acceleration.z = Draw(acceleration[2]);
    motion.attraction = Draw(attraction);
    for (std::int32_t axis = 0; axis < 3; ++axis) {
        ParticleOscillator& oscillator = motion.oscillators[axis];
        oscillator.amplitude = Draw(oscillators[axis].amplitude);
        oscillator.frequency = Draw(oscillators[axis].frequency);
        oscillator.phase = Draw(oscillators[axis].phase);
    }
    motion.orbitRadius = Draw(orbitRadius);
    motion.orbitGrowth = Draw(orbitGrowth);
    motion.orbitAngle = Draw(orbitAngle);
    motion.orbitSpeed = Draw(orbitSpeed);
    motion.orbitAxis1 = orbitAxis1;
    motion.orbitAxis2 = orbitAxis2;
    motion.rotX0 = Draw(startRotation[0]);
    motion.rotSpeedX = Draw(rotationSpeed[0]);
    motion.rotY0 = Draw(startRotation[1]);
    motion.rotSpeedY = Draw(rotationSpeed[1]);
    motion.rotZ0 = Draw(startRotation[2]);
    motion.rotSpeedZ = Draw(rotationSpeed[2]);
    motion.startSize = Draw(size);
    motion.phaseOffset = Draw(phase);
}

void ParticleShader0::DrawChildEmitters(Particle* p)
{
    p->childCount = emitterCount;
    for (std::int32_t k = 0; k < emitterCount; ++k) {
        const ChildEmitter& emitter = emitters[k];
        ChildEmitterState& state = p->children[k];
        const float start = rng.RandomFloat(emitter.startMin, emitter.startMax);
        // Timers count up and emission starts at 0. A start of 0.5 waits 0.5 s, or, counted from
        // the end with a life of 2, begins at -1.5 and so fires 0.5 s before death. The life must
        // be drawn before this.
        state.timer = emitter.fromEnd ? start - p->life : -start;
        state.rate = rng.RandomFloat(emitter.rateMin, emitter.rateMax);
        state.burst = rng.RandomRange(static_cast<std::int32_t>(emitter.burstMin),
                                      static_cast<std::int32_t>(emitter.burstMax));
        state.group = emitter.group;
    }
}

void ParticleShader0::InitParticle(Particle* p)
{
    if (emissionSurface)
        CollectEmissionPixels();
    p->age = -Draw(delay);
    p->flipX = flipX;
    p->flipY = flipY;
    p->life = Draw(life);
    Generate(p->position.x, p->position.y, p->position.z);
    const float particleSpeed = Draw(speed);
    // Has to come before SetVelocity and DrawMotion, which fill in the fresh motion; the position
    // must exist by then too, as the direction may depend on it.
    p->motion = ParticleMotion{};
    p->motion.spare = 1;
    SetVelocity(p, particleSpeed);
    DrawMotion(p->motion);
    p->motionOffset = p->oscillationOffset = p->orbitOffset = Vector3{};
    DrawChildEmitters(p);

    const ParticleMotion& motion = p->motion;
    // Starting values are needed because UpdateParticle returns early until the age passes 0, yet
    // a particle at age exactly 0 is already listed and drawn.
    p->phase = motion.phaseOffset + EvaluateCurve(0, phaseCurve);
    p->glowAlpha = EvaluateCurve(0, glowCurve);
    // Without keys the alpha stays 1 for the whole life, and the glow above stays 0, since
    // UpdateParticle changes them only through their curves.
    p->alpha = HasKeys(alphaCurve) ? EvaluateCurve(0, alphaCurve) : 1;
    p->rotX = motion.rotX0;
    p->rotY = motion.rotY0;
    // The same priority as in UpdateParticle: curve first, then the direction of motion, then the
    // drawn angle.
    if (HasKeys(rotationCurve))
        p->rotZ = EvaluateCurve(0, rotationCurve);
    else if (alignToMotion)
        p->rotZ = std::atan2(-motion.velocity.y, motion.velocity.x);
    else
        p->rotZ = motion.rotZ0;
    p->size = sizeFactor * motion.startSize * (HasKeys(sizeCurve) ? EvaluateCurve(0, sizeCurve) : 1);
    // Without colour keys one random mix of the two colours is picked here and kept for life.
    p->colour = HasKeys(redCurve) ? CurveColour(0) : Color::Lerp(colourA, colourB, rng.RandomFloat(0, 1));
}

void ParticleShader0::InitChild(const Particle* parent, Particle* child)
{
    InitParticle(child);
    // The child starts where the parent is drawn at this moment and does not follow it afterwards.
    child->position += parent->DrawnPosition();
}

void ParticleShader0::UpdateParticle(Particle* p, float dt)
{
    // Capping at the life makes the last step evaluate the curves exactly at their end.
    p->age = std::min(p->age + dt, p->life);
    p->flipX = flipX;
    p->flipY = flipY;
    // A particle still in its delay does not move, and its child emitters do not count.
    if (p->age <= 0)
        return;
    for (std::int32_t k = 0; k < p->childCount; ++k)
        p->children[k].timer += dt;

    ParticleMotion& motion = p->motion;
    const Vector3 before = p->DrawnPosition();
    // A life of 0 would divide by zero, so such a particle counts as finished.
    const float f = p->life <= 0 ? 1 : p->age / p->life;
    const float s = Length(motion.velocity);
    // A particle at rest has no direction; the zero vector keeps drag from dividing by its speed.
    const Vector3 u = s == 0 ? Vector3{} : motion.velocity * (1 / s);

    Vector3 acc = motion.acceleration;
    if (!IsNearZero(motion.attraction)) {
        // Motion collects in motionOffset and leaves p->position alone, so that remains the start
        // to be pulled back to.
        const Vector3 target = attractToPoint ? attractor : p->position;
        const Vector3 d = target - before;
        float distance = Length(d);
        if (IsNearZero(distance))
            distance = 0.001f;
        // Dividing by the distance makes the pull equally strong near and far; the small floor
        // avoids a division by zero at the target.
        acc += d * (motion.attraction / distance);
    }
    // Only the excess speed is braked: at speed 130 with threshold 100 and factor 2 the
    // deceleration is 60, against the motion.
    if (s > drag.threshold && drag.factor > 0)
        acc -= u * ((s - drag.threshold) * drag.factor);
    float* const accAxis[3] = {&acc.x, &acc.y, &acc.z};
    const float velocityAxis[3] = {motion.velocity.x, motion.velocity.y, motion.velocity.z};
    const float unitAxis[3] = {u.x, u.y, u.z};
    for (std::int32_t axis = 0; axis < 3; ++axis) {
        const float magnitude = std::fabs(velocityAxis[axis]);
        // The unit component supplies the sign and scales the braking by the axis's share of the
        // direction.
        if (magnitude > dragAxis[axis].threshold)
            *accAxis[axis] -= dragAxis[axis].factor * (magnitude - dragAxis[axis].threshold) * unitAxis[axis];
    }

    // Uses the old velocity plus half the gain, which is exact for constant acceleration, so it
    // must precede the velocity update. Velocity 10 with acceleration 4 over 0.5 s moves 5.5 and
    // ends at 12.
    p->motionOffset += (motion.velocity + acc * (dt / 2)) * dt;
    motion.velocity += acc * dt;

    ParticleOscillator* const oscillator = motion.oscillators;
    if (!IsNearZero(oscillator[0].amplitude) || !IsNearZero(oscillator[1].amplitude) ||
        !IsNearZero(oscillator[2].amplitude)) {
        const auto swing = [&](const ParticleOscillator& o) {
            return o.amplitude * std::sin(o.frequency * p->age + o.phase);
        };
        // Computed afresh from the age instead of accumulated, so rounding errors do not build up
        // in the swing.
        p->oscillationOffset = Vector3{swing(oscillator[0]), swing(oscillator[1]), swing(oscillator[2])};
    }
    for (std::int32_t axis = 0; axis < 3; ++axis) {
        // Applied after the swing, so the changed phase and amplitude first show in the next step.
        oscillator[axis].phase += oscillators[axis].phaseRate * dt;
        oscillator[axis].amplitude += oscillators[axis].amplitudeRate * dt;
    }

    // The start radius alone decides whether there is an orbit. Radius 10 growing by 5 per second
    // is 20 at age 2.
    if (!IsNearZero(motion.orbitRadius)) {
        const float r = motion.orbitGrowth * p->age + motion.orbitRadius;
        const float theta = motion.orbitSpeed * p->age + motion.orbitAngle;
        p->orbitOffset = motion.orbitAxis1 * (r * std::cos(theta)) - motion.orbitAxis2 * (r * std::sin(theta));
    }

    const Vector3 after = p->DrawnPosition();
    const Vector3 moved = after - before;
    // Kept unchanged while the particle barely moves, so the alignment below still has the last
    // real heading to work from.
    if (std::fabs(moved.x) + std::fabs(moved.y) + std::fabs(moved.z) >= nearZero)
        p->lastPosition = before;

    const auto curveAt = [&](const KeyCurve& curve, float period) {
        return EvaluateCurve(CurveTime(period, p->age, f), curve);
    };
    // Starts again from the drawn offset at every step; the curve's value is added to it, not
    // accumulated.
    p->phase = motion.phaseOffset;
    if (HasKeys(phaseCurve))
        p->phase += curveAt(phaseCurve, phasePeriod);
    if (HasKeys(glowCurve))
        p->glowAlpha = curveAt(glowCurve, glowPeriod);
    if (HasKeys(alphaCurve))
        p->alpha = curveAt(alphaCurve, alphaPeriod);
    if (HasKeys(rotationCurve)) {
        p->rotZ = curveAt(rotationCurve, rotationPeriod);
    } else if (alignToMotion) {
        // Uses the drawn movement, so oscillation and orbit turn the sprite too. If that gives no
        // usable direction, the velocity decides.
        const Vector3 step = after - p->lastPosition;
        if (std::fabs(step.x) >= nearZero || std::fabs(step.y) >= nearZero)
            p->rotZ = std::atan2(-step.y, step.x);
        else
            p->rotZ = std::atan2(-motion.velocity.y, motion.velocity.x);
    } else {
        p->rotZ = motion.rotSpeedZ * p->age + motion.rotZ0;
    }
    p->rotX = motion.rotSpeedX * p->age + motion.rotX0;
    p->rotY = motion.rotSpeedY * p->age + motion.rotY0;
    p->size = sizeFactor * motion.startSize * (HasKeys(sizeCurve) ? curveAt(sizeCurve, sizePeriod) : 1);
    if (HasKeys(redCurve))
        p->colour = CurveColour(CurveTime(colourPeriod, p->age, f));
}

void ParticleShader0::GetRenderParams(const Particle* p, ParticleRenderParams* out)
{
    p->FillRenderParams(out);
    // Curve values have no limits of their own, so both alphas are brought into range here; the
    // particle itself keeps the raw values.
    ClampFloat(out->alpha, 0, 1);
    ClampFloat(out->glowAlpha, 0, 1);
    if (!useCamera)
        return;
    Vector3 inView = out->position;
    camera.view.InverseTransformPoint(inView);
    // At or behind the camera both passes are hidden, and the return keeps such a point from being
    // projected.
    if (inView.z <= 0) {
        out->alpha = out->glowAlpha = 0;
        return;
    }
    out->size *= camera.ProjectToScreen(inView);
    out->position = inView;
    if (inView.z >= camera.focalLength) {
        out->alpha = 0;
        return;
    }
    // Fades the first pass over the near half of the focal length: at a quarter of it d is 0.5,
    // from half onwards 1. The glow is not faded.
    float d = 2 * inView.z / camera.focalLength;
    ClampFloat(d, 0, 1);
    out->alpha *= EaseOut(d);
}
