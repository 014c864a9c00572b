#pragma once
// The answer to a hint with nothing to show: a ring of stars that contracts onto a point,
// turns slowly for a few seconds and fades. Drawn in the current view.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class HintUIEffect : public IEffect {
public:
    static constexpr std::int32_t sourceCount = 8;
    static constexpr float minRadius = 32;
    static constexpr float gatherSeconds = 1.2f;
    static constexpr float holdSeconds = 4;
    static constexpr float fadeSeconds = 1.2f;

    ParticleEmitter emitter; // group 0 the stars
    ParticleShader0 shader;
    std::int32_t state = -1; // -1 idle, 0 gathering, 1 holding and fading
    float clock = 0;
    float totalClock = 0;
    float baseRadius = 120; // of the final ring
    Vector3 centre;

    // The centre in screen pixels; the ring ends at the radius, at least 32. The third
    // value is not used.
    void Start(const Vector3* ringCentre, float radius, float spare, float delay);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
};
