#pragma once
// The journal button's glow: a soft cloud of flares and falling stars that brightens
// while the journal holds unread entries, and a ring of flames lit while the pointer is
// over the button. It runs until its owner stops it.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"

#include <cstdint>

class JournalHL : public IEffect {
public:
    static constexpr float glowInSeconds = 0.2f; // and out
    static constexpr float flameInSeconds = 0.2f;
    static constexpr float flameOutSeconds = 0.1f;
    static constexpr std::int32_t minFlares = 10; // fewer: the glow runs ahead

    ParticleEmitter glowEmitter;  // group 0 the carrier, group 1 flares, group 2 stars
    ParticleEmitter flameEmitter; // group 0 flames
    ParticleShader0 carrierShader;
    ParticleShader0 flameShader;
    ParticleShader0 flareShader;
    ParticleShader0 starShader;
    std::int32_t state = -1; // -1 idle, 100 started, 0 dim, 1 highlighted
    float clock = 0;
    float totalClock = 0;
    float buttonX = 0;
    float buttonY = 0;
    bool hover = false;

    // Builds the glow around the button point.
    void Start(float x, float y, float delay);
    // Only while active.
    void SetHighlighted(bool on);
    bool IsHighlighted() const { return state == 1; }
    void SetHover(bool over) { hover = over; }

    // The glow.
    void Render() override;
    // The flames.
    void RenderOverlay();
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    bool IsDrawn() { return IsActive() && state != 100; }
    void SetUpShaders(float x, float y);
};
