#pragma once
// One egg of the phoenix puzzle and one of the pedestals it jumps between.
#include "Game/effects/outlinedsprite.h"

#include <cstdint>

struct PhoenixPedestal {
    float x = 0; // where an egg stands on it
    float y = 0;
    std::int32_t egg = -1; // -1 empty
};

class PhoenixPuzzleItem : public OutlinedSprite {
public:
    static constexpr std::int32_t hidden = -1;
    static constexpr std::int32_t appearing = 0;
    static constexpr std::int32_t resting = 1;
    static constexpr std::int32_t jumping = 2;

    float x = 0; // its base position
    float y = 0;
    std::int32_t pedestal = 0;
    std::int32_t target = 0;
    std::int32_t state = hidden;
    float timer = 0;
    float settle = 1;    // 0 just landed, 1 at rest
    float direction = 1; // of its last jump: 1 right, -1 left
};
