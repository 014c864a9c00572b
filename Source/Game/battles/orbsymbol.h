#pragma once
// The glow of one orb of the enchantress battles and the burst of sparks when the wand
// hits it. The glow particles follow the orb wherever the owner moves it.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class OrbSymbol : public IEffect {
public:
    static constexpr std::int32_t stateStarting = 0;
    static constexpr std::int32_t stateRunning = 1;
    static constexpr std::int32_t stateEnding = 2;
    static constexpr std::int32_t stateBursting = 3;
    static constexpr std::int32_t stateBurstRunning = 4;
    static constexpr std::int32_t stateFinished = 99;
    static constexpr std::int32_t burstSparks = 48;

    ParticleEmitter emitter; // group 0 the glow, group 1 the sparks
    ParticleShader0 glowShader;
    ParticleShader0 sparkShader;
    Vector3 position; // set by the owner every frame
    std::int32_t state = -1;
    float timer = 0;
    float sizeFactor = 1; // set by the owner every frame

    // The rooftop's orb.
    void Setup();
    // The lair's orb: a softer, longer glow and sparks thrown along the depth.
    void SetupLairOrb();
    // A last swell of glow over the seconds; only while running.
    void Burst(float duration);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void Finish(float glowRate);
};
