#pragma once
// The penalty for clicking around at random: eighteen dark ink splashes bloom on a ring
// over the whole screen and fade after about four seconds.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"

#include <cstdint>

class MissClickEffect : public IEffect {
public:
    static constexpr std::int32_t splashCount = 18;
    static constexpr std::int32_t frameSize = 256; // of the "splatter" sheet: 4 x 2 frames
    static constexpr std::int32_t frameColumns = 4;
    static constexpr std::int32_t frameRows = 2;

    ParticleEmitter emitter;
    ParticleShader0 splash;
    std::int32_t state = -1; // -1 idle, 0 running
    float clock = 0;
    float secondClock = 0;

    MissClickEffect();
    ~MissClickEffect() override = default;

    // The splashes at once; a running effect starts afresh.
    void Start();

    void Render() override;
    bool IsActive() override { return state >= 0; }
    // Ends by itself once its last splash has faded.
    void Update(float seconds) override;
    void Stop() override;
};
