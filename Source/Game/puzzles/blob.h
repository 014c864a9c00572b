#pragma once
// One coloured drop floating in the cauldron: a point mass that drags, stays inside the
// water and grows toward a target radius, drawn as a tinted sprite that sheds rings of
// ripples as it moves.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class Blob : public IEffect {
public:
    static constexpr float centreX = 640;
    static constexpr float centreY = 340;
    static constexpr float waterRadius = 240;

    bool linked = false; // already pulled toward a drop of its colour in this step
    std::int32_t clumpNumber = -1;
    std::int32_t clumpCount = 0;
    std::int32_t previousCount = 0; // the clump count of the step before
    ParticleEmitter ripples;
    ParticleShader0 rippleShader;
    Sprite sprite; // "puzzle.blob"
    Vector3 position;
    Vector3 velocity; // pixels per second
    Vector3 force;    // summed over the current step, pixels per second squared
    float radius = 0;
    float targetRadius = 0;
    float physicsAge = 0;
    std::uint32_t colour = 0;
    std::int32_t state = -1; // -1 idle, 0 running
    float timer = 0;
    float age = 0;
    float rippleCarry = 0; // the part of a ripple owed to the next frame

    Blob() = default;

    // A drop of the colour at a random spot of the cauldron, at rest and unseen.
    void Setup(std::uint32_t newColour);
    // Pulls along the force vector, more the farther the drop is from the point; nothing
    // beyond the range plus the radius.
    void AddSpringForce(const Vector3& point, const Vector3& push, float range);
    // Pushes along the force vector, less the farther the drop is from the point.
    void AddFalloffForce(const Vector3& point, const Vector3& push, float range);
    // One physics step: drag (more in a bigger clump), the cauldron wall, motion, growth.
    void Integrate(float step);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
};
