#pragma once
// The standard particle shader: particles born in a shape of the position generator,
// moved by speed, forces, drag, oscillation and orbit, changed by key curves over their
// life, and spawning children through up to 8 child emitters. All its draws come from
// the position generator's own generator.
#include "Engine/iparticleshader.h"
#include "Engine/positiongenerator.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/memobjpoolfixed.h"

#include <cstdint>

class Surface;

// A range of values; a draw in it includes both ends.
struct FloatRange {
    float min = 0;
    float max = 0;
};

// What a shader's particles spawn into another group.
struct ChildEmitter {
    std::int32_t group;
    bool fromEnd; // start counts back from the particle's death
    float startMin, startMax;
    float rateMin, rateMax;
    float burstMin, burstMax; // children made at death
};

struct CurveKey {
    float t;
    float value;
};

// Keys in order of addition, t never decreasing.
using KeyCurve = MemObjPoolFixed<CurveKey>;

struct ParticleDrag {
    float threshold = 0;
    float factor = 0;
};

struct OscillatorRanges {
    FloatRange amplitude;
    FloatRange frequency;
    FloatRange phase;
    float phaseRate = 0;
    float amplitudeRate = 0;
};

class ParticleShader0 : public IParticleShader, public PositionGenerator {
public:
    enum DirectionMode { directionAngle, directionStepped, directionStepped3D, directionRandom3D, directionFromPoint };
    static constexpr std::int32_t maxEmitters = 8;

    FloatRange life{1, 1};
    FloatRange delay; // start delay of particles made by child emitters
    std::int32_t directionMode = directionAngle;
    FloatRange angle{twoPi, twoPi};
    FloatRange angleStep;                // mode 1
    FloatRange angleStepA, angleStepB;   // mode 2
    float currentAngleA = 0;
    float currentAngleB = 0;
    Vector3 directionPoint;              // mode 4
    bool outward = true;
    FloatRange speed;
    FloatRange acceleration[3]; // x, y, z
    FloatRange attraction;
    bool attractToPoint = false;
    Vector3 attractor;
    ParticleDrag drag;    // on the total speed
    ParticleDrag dragAxis[3]; // x, y, z
    FloatRange startRotation[3];
    FloatRange rotationSpeed[3];
    bool alignToMotion = false;
    float sizeFactor = 1;
    FloatRange size{1, 1};
    std::uint32_t colourA = 0xFFFFFFFF;
    std::uint32_t colourB = 0xFF000000;
    OscillatorRanges oscillators[3];
    FloatRange orbitRadius, orbitGrowth, orbitAngle, orbitSpeed;
    Vector3 orbitAxis1{1, 0, 0};
    Vector3 orbitAxis2{0, 1, 0};
    bool useCamera = false;
    Camera camera;
    float pivotX = 0.5f;
    float pivotY = 0.5f;
    FloatRange phase;
    std::int32_t blend[2] = {0, 0}; // 0: chosen by the curves
    ImageInfo image;
    ImageInfo emissionLayout; // frames of the emission surface
    float emissionPhase = 0;
    bool flipX = false;
    bool flipY = false;
    // Seconds over which a curve runs once; -1: over the life.
    float alphaPeriod = -1, glowPeriod = -1, phasePeriod = -1, colourPeriod = -1, sizePeriod = -1,
          rotationPeriod = -1;
    ChildEmitter emitters[maxEmitters] = {};
    std::int32_t emitterCount = 0;
    KeyCurve alphaCurve, glowCurve, phaseCurve, redCurve, greenCurve, blueCurve, sizeCurve, rotationCurve;

    // The particle slots.
    const ImageInfo* GetImage() override { return &image; }
    std::int32_t GetBlend(std::int32_t pass) override;
    float GetPivotX() override { return pivotX; }
    float GetPivotY() override { return pivotY; }
    void InitChild(const Particle* parent, Particle* child) override;
    void InitParticle(Particle* p) override;
    void UpdateParticle(Particle* p, float dt) override;
    void GetRenderParams(const Particle* p, ParticleRenderParams* out) override;
    void OnVertices(Particle*, Sprite*) override {}

    // Setters, in pixels, seconds and radians.
    void SetLife(float min, float max);
    void SetDirectionAngle(float min, float max);
    void SetDirectionFromPoint(float x, float y, float z, bool away);
    void SetSpeed(float min, float max) { speed = {min, max}; }
    void SetAcceleration(float xMin, float xMax, float yMin, float yMax);
    void SetAcceleration3(float xMin, float xMax, float yMin, float yMax, float zMin, float zMax);
    void SetAttractToStart(float min, float max);
    void SetAttractor(float min, float max, float x, float y, float z);
    void SetDrag(float threshold, float factor) { drag = {threshold, factor}; }
    void SetDragX(float threshold, float factor) { dragAxis[0] = {threshold, factor}; }
    void SetDragY(float threshold, float factor) { dragAxis[1] = {threshold, factor}; }
    void SetStartRotation(float xMin, float xMax, float yMin, float yMax, float zMin, float zMax);
    void SetRotationSpeed(float xMin, float xMax, float yMin, float yMax, float zMin, float zMax);
    void SetAlignToMotion(bool on) { alignToMotion = on; }
    void SetSizeFactor(float f) { sizeFactor = f; }
    void SetSize(float min, float max) { size = {min, max}; }
    void SetColors(std::uint32_t a, std::uint32_t b);
    void SetOscillationX(float ampMin, float ampMax, float freqMin, float freqMax, float phaseMin, float phaseMax,
                         float phaseRate, float ampRate);
    void SetOscillationY(float ampMin, float ampMax, float freqMin, float freqMax, float phaseMin, float phaseMax,
                         float phaseRate, float ampRate);
    void SetOscillationZ(float ampMin, float ampMax, float freqMin, float freqMax, float phaseMin, float phaseMax,
                         float phaseRate, float ampRate);
    // The axes become (1, 0, 0) and (0, 1, 0).
    void SetOrbit(float radiusMin, float radiusMax, float growMin, float growMax, float angleMin, float angleMax,
                  float speedMin, float speedMax);
    void SetOrbitAxes(float radiusMin, float radiusMax, float growMin, float growMax, float angleMin, float angleMax,
                      float speedMin, float speedMax, const Vector3* axis1, const Vector3* axis2);
    void SetPhase(float min, float max) { phase = {min, max}; }
    void SetFlipX(bool on) { flipX = on; }
    void SetPivot(float x, float y);
    // Other pass numbers are ignored.
    void SetBlend(std::int32_t pass, std::int32_t preset);
    void SetImageInfo(const ImageInfo* info) { image = *info; }
    // Start positions from the opaque pixels of the current frame of the surface (null:
    // from the shape). Setting it, even to the same surface, reads the pixels again.
    void SetEmissionSurface(Surface* surface);
    Surface* GetEmissionSurface() const { return emissionSurface; }
    void SetAlphaCurvePeriod(float seconds) { alphaPeriod = seconds; }
    void SetGlowCurvePeriod(float seconds) { glowPeriod = seconds; }
    void SetSizeCurvePeriod(float seconds) { sizePeriod = seconds; }

    // Appends {max(t, the last key's t), value}.
    void AddKey(float t, float value, KeyCurve* curve);
    void AddAlphaKey(float t, float alpha) { AddKey(t, alpha, &alphaCurve); }
    void AddGlowKey(float t, float alpha) { AddKey(t, alpha, &glowCurve); }
    void AddPhaseKey(float t, float value) { AddKey(t, value, &phaseCurve); }
    void AddSizeKey(float t, float factor) { AddKey(t, factor, &sizeCurve); }
    // One key on each of the red, green and blue curves (0 to 255); alpha is ignored.
    void AddColorKey(float t, std::uint32_t argb);
    // Empties the eight curves; every period back to -1.
    void ClearCurves();

    // Replaces the emitter into the same group, else appends; a ninth group raises.
    void SetEmitter(const ChildEmitter& emitter);
    void AddChildEmitter(std::int32_t group, float rateMin, float rateMax, float startMin, float startMax,
                         bool fromEnd);
    void ClearChildEmitters() { emitterCount = 0; }

    // 0 without keys, one key's value, else linear between the keys around t.
    static float EvaluateCurve(float t, const KeyCurve& curve);

private:
    Surface* emissionSurface = nullptr;

    float Draw(const FloatRange& range) { return rng.RandomFloat(range.min, range.max); }
    void CollectEmissionPixels();
    void SetVelocity(Particle* p, float particleSpeed);
    void DrawMotion(ParticleMotion& motion);
    void DrawChildEmitters(Particle* p);
    // The opaque colour of the red, green and blue curves at t.
    std::uint32_t CurveColour(float t) const;
};
