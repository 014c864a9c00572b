#pragma once
// The mark of a click that found nothing: a small reddish cross of two slashes, five
// particles a stroke, that grows, holds and shrinks within a second.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Strevan/Common/mathutil.h"

#include <cstdint>

class MissClickSpot : public IEffect {
public:
    static constexpr std::int32_t strokeCount = 2;
    static constexpr std::int32_t particlesPerStroke = 5;
    static constexpr float strokeAngles[strokeCount] = {DegToRad(55), DegToRad(125)};

    ParticleEmitter emitter; // group k draws stroke k
    ParticleShader0 slashes[strokeCount];
    std::int32_t state = -1; // -1 idle, 0 running
    float clock = 0;

    MissClickSpot();

    // The cross at the screen point, after the delay.
    void Start(float x, float y, float delay);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    // Ends by itself once its last particle has died.
    void Update(float seconds) override;
    void Stop() override;
};
