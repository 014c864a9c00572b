#pragma once
// Ale running from the still's spout into the mug: a rippling stream that fades in, runs
// for four seconds and fades out, a splash at the spout while it runs and foam that keeps
// rising from the mug until the effect is stopped.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Game/effects/distortion.h"

#include <cstdint>

class AlePourEffect : public IEffect {
public:
    static constexpr float fadeInSeconds = 0.3f;
    static constexpr float runSeconds = 4;
    static constexpr float fadeOutSeconds = 0.2f;

    Distortion stream;
    ParticleEmitter emitter; // group 0 the splash, group 1 the foam
    ParticleShader0 splash;
    ParticleShader0 foam;
    std::int32_t state = -1; // -1 idle, 0 fading in, 1 pouring, 2 finished but still active
    float timer = 0;

    void Start();
    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void SetFade(float fade);
};
