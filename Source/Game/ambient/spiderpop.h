#pragma once
// The burst where a spiderling is destroyed: a puff of dark cloud, flying spiderling
// bits, sparks and a pop; it ends by itself once the last particle is gone.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Game/effects/sparks.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class SpiderPop : public IEffect {
public:
    static constexpr std::int32_t cloudCount = 30;
    static constexpr std::int32_t bitCount = 22;
    static constexpr float soundGuard = 0.15f; // seconds within which a pop is not played twice

    std::int32_t state = -1; // -1 idle, 0 waiting, 1 bursting
    float timer = 0;         // negative while the delay runs
    ParticleEmitter emitter;
    ParticleShader0 clouds; // group 0
    ParticleShader0 bits;   // group 1
    Sparks sparks;

    // Without bits the bits fly unseen.
    void Start(const Vector3& position, float scale, bool showBits, float delay);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void Burst();
};
