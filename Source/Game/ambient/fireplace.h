#pragma once
// A fire bed: flames, smoke, glows and rising embers fed by one carrier particle and
// drawn far to near. The first update pre-runs it 2 s so that it shows in full swing.
// Pooled: Setup may be repeated and rebuilds everything.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"

#include <cstdint>

class Fireplace : public IEffect {
public:
    enum Group : std::int32_t { carrierGroup, flameGroup, smokeGroup, glowGroup, emberGroup, groupCount };
    static constexpr float preRunSeconds = 2;

    ParticleEmitter emitter;
    ParticleShader0 shaders[groupCount];
    std::int32_t state = -1;
    float clock = 0;

    Fireplace() = default;

    // The bed is the rectangle with top-left (x, y); rate is flames per second.
    void Setup(float x, float y, float width, float height, float scale, float rate);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void SetUpFlames(float x, float y, float width, float height, float scale);
    void SetUpSmoke(float x, float y, float width, float height, float scale);
    void SetUpGlows(float x, float y, float width, float height, float scale);
    void SetUpEmbers(float x, float y, float width, float height, float scale);
};
