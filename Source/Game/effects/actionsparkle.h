#pragma once
// One star sparkle of an action highlight: a single twinkling star that grows, shrinks
// and dies after its life. A flare shader is prepared beside it, but nothing is emitted
// into its group. Active while the star lives.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"

class ActionSparkle : public IEffect {
public:
    // The emitter's groups.
    static constexpr std::int32_t starGroup = 1;
    static constexpr std::int32_t flareGroup = 2;

    ParticleEmitter emitter;
    ParticleShader0 starShader;
    ParticleShader0 flareShader;

    // Fires one star at (x, y) of that size and life, after the delay.
    void Start(float x, float y, float size, float life, float delay);

    void Render() override { emitter.Render(); }
    bool IsActive() override { return emitter.GetParticleCount() > 0; }
    void Update(float seconds) override { emitter.Update(seconds); }
    void Stop() override { emitter.KillAll(); }

private:
    void SetUpStar(float x, float y, float size, float life);
    void SetUpFlare(float size);
};
