#pragma once
// A candle flame: flame particles rising from the wick and bending in random gusts, with
// the candle's halo sprite and a soft flare that flicker. The flame burns at once; the
// halo and flare fade in over 0.5 s once the start delay has passed. Pooled: Setup may be
// repeated and rebuilds everything.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"

#include <cstdint>

class ITexture;

class CandleFlame : public IEffect {
public:
    static constexpr std::int32_t flameGroup = 1;
    static constexpr float fadeInSeconds = 0.5f;
    static constexpr float preRunSeconds = 1.5f;
    static constexpr float flamesPerSecond = 11;
    static constexpr float lowDetailFlamesPerSecond = 4;

    ParticleEmitter emitter;
    ParticleShader0 carrier;
    ParticleShader0 flame;
    Sprite candle;
    Sprite flare;
    std::uint32_t edgeColour = 0;
    std::uint32_t middleColour = 0;
    std::int32_t state = -1;
    float clock = 0;
    float fadeClock = 0; // starts at minus the delay
    float scale = 1;
    float alpha = 1; // of the flame group
    float flickerPhase = 0;
    float flickerSpeed = 0;
    float gustTimer = 0;
    float gustAngle = 0;
    float gustSpeed = 0;

    CandleFlame() = default;

    void Setup(float x, float y, float newScale, float delay);
    // A null texture keeps the candle's picture.
    void SetColors(ITexture* texture, std::uint32_t flareColour, std::uint32_t newEdgeColour,
                   std::uint32_t newMiddleColour);
    void SetPosition(float x, float y);
    // The flame's curves from the current colours and scale.
    void BuildCurves();

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void UpdateGust(float seconds);
};
