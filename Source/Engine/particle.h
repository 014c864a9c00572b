#pragma once
// One particle: what a shader initialises and updates, and what the emitter draws.
#include "Strevan/Common/vector.h"

#include <cstdint>

// How one particle is drawn this frame.
struct ParticleRenderParams {
    bool flipX = false;
    bool flipY = false;
    std::uint32_t colour = 0xFFFFFFFF;
    Vector3 position;
    float alpha = 0;
    float phase = 0;
    float glowAlpha = 0;
    float rotX = 0;
    float rotY = 0;
    float rotZ = 0;
    float size = 1;
    float age = 0;
    float life = 0;
    std::int32_t group = 0;
};

// A child emitter running on a particle: it spawns into group at rate per second once
// timer has reached 0, and burst more when the particle dies.
struct ChildEmitterState {
    std::int32_t group;
    std::int32_t burst;
    float rate;
    float timer;
};

struct ParticleOscillator {
    float amplitude;
    float frequency;
    float phase;
};

// Drawn once per particle by the shader; spare is free for derived shaders.
struct ParticleMotion {
    float spare;
    Vector3 velocity;
    Vector3 acceleration;
    float attraction;
    float phaseOffset;
    float orbitRadius, orbitGrowth, orbitAngle, orbitSpeed;
    Vector3 orbitAxis1, orbitAxis2;
    float rotX0, rotSpeedX, rotY0, rotSpeedY, rotZ0, rotSpeedZ;
    float startSize;
    ParticleOscillator oscillators[3]; // x, y, z
};

struct Particle {
    static constexpr std::int32_t maxChildren = 8;
    static constexpr std::int32_t scratchBytes = 372;

    bool flipX = false;
    bool flipY = false;
    std::uint32_t colour = 0xFFFFFFFF; // ARGB
    Vector3 position;                  // the base (start) position
    float alpha = 0;                   // first pass
    float phase = 0;                   // fraction of the frame sequence
    float glowAlpha = 0;               // second pass
    float rotX = 0;                    // about the horizontal axis through the sprite
    float rotY = 0;                    // about the vertical axis
    float rotZ = 0;                    // in the screen plane
    float size = 1;
    float age = 0;  // negative while waiting for the start
    float life = 0; // dead once age >= life
    std::int32_t group = 0;
    ChildEmitterState children[maxChildren] = {};
    std::int32_t childCount = 0;
    Vector3 motionOffset;
    Vector3 oscillationOffset;
    Vector3 orbitOffset;
    ParticleMotion motion = {};
    std::uint8_t scratch[scratchBytes] = {}; // free for derived shaders
    Vector3 lastPosition;                    // drawn position before the last movement

    void Assign(const Particle& other) { *this = other; }

    // position + the motion, oscillation and orbit offsets.
    Vector3 DrawnPosition() const { return position + motionOffset + oscillationOffset + orbitOffset; }
    bool IsDead() const { return life <= age; }

    // The render fields, with the drawn position.
    void FillRenderParams(ParticleRenderParams* out) const;
};
