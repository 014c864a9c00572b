#pragma once
// A brazier's fire: two mirrored flame groups rising from one base line and drawn
// towards a point that sways in gusts. It fades in over 0.2 s from set-up. Pooled: Setup
// may be repeated and rebuilds everything.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"

#include <cstdint>

class BrazierFlame : public IEffect {
public:
    static constexpr float fadeInSeconds = 0.2f;
    static constexpr float preRunSeconds = 2;
    static constexpr float flamesPerSecond = 19;

    ParticleEmitter emitter;
    ParticleShader0 carrier;
    ParticleShader0 flames[2]; // groups 1 and 2, the second mirrored
    float baseX = 0;
    float baseY = 0;
    std::int32_t state = -1;
    float clock = 0;
    float scale = 1;
    float gustTimer = 0;
    float gustAngle = 0;
    float gustSpeed = 0;

    BrazierFlame() = default;

    // The base line is centred on x at height y. The delay has no effect.
    void Setup(float x, float y, float newScale, float delay);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void SetUpFlame(ParticleShader0& flame, bool mirrored);
    void UpdateGust(float seconds);
};
