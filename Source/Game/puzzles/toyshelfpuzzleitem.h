#pragma once
// One toy half on the shelf: its picture, its shadow, the outline that marks it hovered or
// selected, where it is and the place it swings to.
#include "Engine/sprite.h"
#include "Game/effects/spriteoutline.h"

#include <cstdint>

class ToyShelfPuzzleItem {
public:
    static constexpr std::int32_t missing = -1;
    static constexpr std::int32_t appearing = 0;
    static constexpr std::int32_t resting = 1;
    static constexpr std::int32_t moving = 2;
    static constexpr std::int32_t dissolving = 3;

    Sprite sprite;
    Sprite shadow;
    SpriteOutline outline;
    float x = 0;
    float y = 0;
    std::int32_t position = 0;
    std::int32_t target = 0;
    std::int32_t state = missing;
    float timer = 0;
};
