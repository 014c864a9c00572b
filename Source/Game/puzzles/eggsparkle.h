#pragma once
// The glow of a pedestal that holds its own egg: slivers rising from an ellipse about the
// pedestal and stars drifting up from it, in the pedestal's colour. It fades in after its
// start delay and fades out when told to.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"

#include <cstdint>

class EggSparkle : public IEffect {
public:
    static constexpr std::int32_t running = 0;
    static constexpr std::int32_t fadingOut = 1;

    ParticleEmitter emitter;
    ParticleShader0 slivers; // group 0
    ParticleShader0 stars;   // group 1
    float clock = 0;         // negative while the start delay runs
    std::int32_t state = -1;

    ~EggSparkle() override = default;

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

    // Starts about (x, y) at that scale, fading in once the delay has passed, the
    // particles drawn with the render-state preset.
    void Start(std::uint32_t colour, float x, float y, float scale, float delay, std::int32_t preset);
    void FadeOut();

private:
    static constexpr float fadeSeconds = 0.4f;
};
