#pragma once
// The burst of a toy put together: clouds swirling over it and stars flung outwards,
// emitted for a moment and then left to drain.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"

#include <cstdint>

class ToyEffect : public IEffect {
public:
    static constexpr std::int32_t waiting = 0;
    static constexpr std::int32_t emitting = 1;
    static constexpr std::int32_t draining = 2;

    ParticleEmitter emitter;
    ParticleShader0 clouds; // group 0
    ParticleShader0 stars;  // group 1
    std::int32_t state = -1;
    float timer = 0; // negative while the start delay runs

    ~ToyEffect() override = default;

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    // Idle again; the particles in flight stay.
    void Stop() override;

    // Bursts about (x, y) once the delay has passed; a burst still running starts over.
    void Start(float x, float y, float delay);

private:
    static constexpr std::int32_t cloudGroup = 0;
    static constexpr std::int32_t starGroup = 1;
};
