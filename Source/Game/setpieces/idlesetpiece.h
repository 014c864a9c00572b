#pragma once
// The common shape of a story set piece until its own behaviour is written: it stays
// idle, so a set-up leaves nothing to show and the effect managers drop it at their
// next update.
#include "Engine/ieffect.h"

#include <cstdint>

class IdleSetPiece : public IEffect {
public:
    std::int32_t state = -1; // -1 idle
    float timer = 0;

    void Render() override {}
    bool IsActive() override { return state >= 0; }
    void Update(float) override {}
    void Stop() override
    {
        state = -1;
        timer = 0;
    }
};
