#pragma once
// A particle waterfall kept in the ambient pools. Nothing sets its shaders or sources
// up or arms it, so it stays inactive; it runs its emitter ahead once armed.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"

#include <cstdint>

class Waterfall : public IEffect {
public:
    static constexpr float headStart = 2; // seconds run ahead at the first update

    std::int32_t state = -1; // -1 idle, 0 armed, 1 running
    ParticleEmitter emitter;
    ParticleShader0 shaders[4];

    void Render() override;
    // While the emitter holds a live particle.
    bool IsActive() override { return emitter.GetParticleCount() > 0; }
    void Update(float seconds) override;
    void Stop() override;
};
