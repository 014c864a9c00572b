#pragma once
// Where a listed object is found: its picture fades out at once while a pink cut-out of
// it swells on a spring and ripples under a water distortion, and glowing motes and
// streaking sparks fly out of its silhouette in a small three-dimensional view, the
// sparks curving back towards a point in front of the object. Ends by itself.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/effects/distortion.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/rect.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class SceneBuilder;
struct SceneObject;

class ObjectPop : public IEffect {
public:
    // Motes whose glow flickers as they cross a fine pattern in space.
    class GlowShader : public ParticleShader0 {
    public:
        ~GlowShader() override = default;
        void UpdateParticle(Particle* p, float dt) override;
    };
    // Sparks drawn as streaks along their motion that shrink early in their life.
    class SparkShader : public ParticleShader0 {
    public:
        void OnVertices(Particle* p, Sprite* sprite) override;
    };

    static constexpr float focalLength = 700;
    static constexpr float emissionDepth = 1100;
    static constexpr float attractorDepth = 150;
    static constexpr float springStep = 0.0125f;
    static constexpr std::int32_t silhouetteAlpha = 64;
    static constexpr std::int32_t minimumBurst = 12;
    static constexpr std::int32_t maximumBurst = 24;
    static constexpr float endSeconds = 4; // the earliest end, once the particles are gone

    ParticleEmitter emitter; // group 0 motes, group 1 sparks
    GlowShader glow;
    SparkShader spark;
    Camera camera;
    Sprite image; // the object's own picture
    Sprite cut;   // the opaque box of the object's foreground picture
    FRect box;    // in the foreground mask's pixels
    Distortion distortion;
    std::int32_t state = -1; // -1 idle, 0 running
    float clock = 0;     // negative while the delay runs
    float stepClock = 0; // the spring's unspent time
    Vector3 objectPosition; // the foreground placement
    float springScale[2] = {};
    float baseScale[2] = {};
    float springVelocity = 0;
    float size = 0; // the square root of the box's area
    MemPodPool<std::int32_t> silhouette; // mask pixels the particles are born on

    ObjectPop();

    // Plays for the object after the delay; a running pop starts afresh. An object
    // without a foreground mask pops from its whole picture, as a filled box.
    void Start(SceneBuilder* scene, const SceneObject* object, float delay);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    static constexpr float fadeSeconds = 0.1f;

    void SetUpGlow(const Vector3& origin, const Vector3& centre, float depthFactor, std::int32_t rowWidth);
    void SetUpSpark(const Vector3& origin, const Vector3& centre, const Vector3& attractor, float depthFactor,
                    std::int32_t rowWidth);
    // The silhouette, or a filled box without one, scaled into the particles' depth.
    void SetShape(ParticleShader0& shader, float depthFactor, std::int32_t rowWidth);
    void StepSpring();
    // Cut, image and distortion for the clock; returns the distortion's strength.
    float Animate();
};
