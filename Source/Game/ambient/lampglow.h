#pragma once
// A lamp's soft halo: light motes drifting out of a circle at a rate that swings on two
// slow sines, and now and then an episode of quick flickering on a dip of the light.
// The first update pre-fills 3 s of glow. Pooled: Setup may be repeated and rebuilds
// everything.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"

#include <cstdint>

class LampGlow : public IEffect {
public:
    static constexpr std::int32_t glowGroup = 1;
    static constexpr float warmUpSeconds = 3;
    static constexpr float warmUpStep = 0.08f;

    ParticleEmitter emitter;
    ParticleShader0 glow;
    std::int32_t state = -1; // 0 warming up, 1 running
    float clock = 0;
    float phase = 0;  // of the two rate sines, seconds
    float carry = 0;  // seconds not yet turned into particles
    float rate = 0;   // particles per second, before the sines
    float size = 0;
    float alpha = 0;
    float flickerTimer = 0; // negative: calm; positive: into an episode
    float flickerAngle = 0;
    float flickerSpeed = 0;
    std::int32_t flickerCount = 0;

    LampGlow() = default;

    // Motes are born in a circle of the diameter centred on (x, y); count / 3 per second
    // on average.
    void Setup(float x, float y, float diameter, float newAlpha, float newSize, std::int32_t count,
               std::uint32_t colour);

    // Seconds of one flicker episode.
    float EpisodeSeconds() const;

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    // Adds what the carry owes at the current rate, spread over seconds.
    void Emit(float seconds);
    void StartCalm();
    void UpdateFlicker(float seconds);
};
