#pragma once
// The glow behind one symbol of the enchantress's spell: particles emitted where the
// owner places it, faded by the owner through the emitter's group alpha.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class SpellSymbol : public IEffect {
public:
    static constexpr std::int32_t stateStarting = 0;
    static constexpr std::int32_t stateRunning = 1;
    static constexpr std::int32_t stateEnding = 2;
    static constexpr std::int32_t stateFinished = 99;

    ParticleEmitter emitter; // group 0 the glow
    ParticleShader0 glowShader;
    Vector3 position; // set by the owner every frame
    std::int32_t state = -1;
    float timer = 0;
    float sizeFactor = 1; // set by the owner every frame

    void Setup();

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
};
