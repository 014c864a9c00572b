#pragma once
// The shape every set piece of the scene decorations shares: a state (-1 idle, 0 and up
// its phases) and the seconds spent in the current phase. Stop leaves whatever the piece
// draws with alone; its next set-up starts it afresh.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"

#include <cstdint>

class AmbientSetPiece : public IEffect {
public:
    std::int32_t state = -1;
    float timer = 0;

    bool IsActive() override { return state >= 0; }
    void Stop() override
    {
        state = -1;
        timer = 0;
    }
};

// A piece that is one particle emitter, drawn while it runs.
class EmitterSetPiece : public AmbientSetPiece {
public:
    ParticleEmitter emitter;

    void Render() override
    {
        if (IsActive())
            emitter.Render();
    }

    // count particles into the group, their start delays spread evenly over spread seconds.
    void Burst(std::int32_t group, std::int32_t count, float spread)
    {
        for (std::int32_t i = 0; i < count; ++i)
            emitter.AddParticle(group, static_cast<float>(i) / static_cast<float>(count - 1) * spread);
    }
};
