#pragma once
// A hanging image that swings about a horizontal axis on the chandelier's pendulum: it
// tips towards and away from the viewer while its anchor rises and falls. Pooled; no
// set-up operation exists, so a tapestry stays idle unless its owner arms it.
#include "Engine/ieffect.h"
#include "Engine/sprite.h"
#include "Game/ambient/pendulum.h"

#include <cstdint>

class Tapestry : public IEffect, public Pendulum {
public:
    Sprite sprite;
    std::int32_t state = -1;
    float clock = 0;
    float x = 0; // suspension point
    float y = 0;
    float alpha = 1;
    float scale = 1;

    Tapestry() = default;

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
};
