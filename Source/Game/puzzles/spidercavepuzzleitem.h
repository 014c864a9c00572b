#pragma once
// One spider of the cave: its legs, body, top and shadow, the anchor it stands on, the
// anchor it walks to and its walk.
#include "Engine/sprite.h"

#include <cstdint>

class SpiderCavePuzzleItem {
public:
    static constexpr std::int32_t undecided = -1;
    static constexpr std::int32_t resting = 0;
    static constexpr std::int32_t walking = 1;
    static constexpr std::int32_t fleeing = 2;

    Sprite legs;
    Sprite body; // holds the spider's position, rotation and flip
    Sprite top;
    Sprite shadow;
    std::int32_t anchor = -1;
    std::int32_t target = -1;
    float walkPhase = 0;
    std::int32_t state = resting;
    float timer = 0; // negative while a start delay runs
};
