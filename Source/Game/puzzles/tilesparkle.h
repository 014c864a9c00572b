#pragma once
// The glow of a selected cellar tile: slivers of light circling it and stars rising from
// it. Started full, it fades in after its delay; released, its particles run out.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"

#include <cstdint>

class TileSparkle : public IEffect {
public:
    static constexpr std::int32_t glowing = 0;
    static constexpr std::int32_t fading = 1;

    ParticleEmitter emitter;
    ParticleShader0 sliverShader; // group 0
    ParticleShader0 starShader;   // group 1
    std::int32_t state = -1;      // -1 idle
    float timer = 0;

    TileSparkle() = default;

    // Glows about the point, sized by the scale; a delay holds it back, a negative one
    // brings it forward.
    void Start(float x, float y, float scale, float delay);
    // From glowing to fading, after the delay.
    void Release(float delay);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    static constexpr std::int32_t sliverGroup = 0;
    static constexpr std::int32_t starGroup = 1;

    void SetGroupAlphas(float alpha);
};
