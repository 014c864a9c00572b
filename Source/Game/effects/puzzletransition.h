#pragma once
// A bank of clouds that clears from the screen: three hundred puffs on ellipses growing
// from the centre to past the edges darken the picture and dissolve from the middle
// outwards.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"

#include <cstdint>

class PuzzleTransition : public IEffect {
public:
    static constexpr std::int32_t puffCount = 300;
    static constexpr float outerScale = 1.25f; // the last ellipse, of the screen size
    static constexpr float minimumSeconds = 0.7f; // after the delay

    ParticleEmitter emitter;
    ParticleShader0 cloud;
    std::int32_t state = -1; // -1 idle, 0 running
    float clock = 0;

    PuzzleTransition();
    ~PuzzleTransition() override = default;

    // Lays out the clouds at once; the delay only holds the end back. A running
    // transition starts afresh.
    void Start(float delay);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
};
