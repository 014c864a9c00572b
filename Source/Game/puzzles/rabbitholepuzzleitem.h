#pragma once
// One round piece of the rabbit hole's lid: its picture, the outline that marks it
// hovered or selected, its rotate arrow, where it lies, how it is turned and which
// socket it lies in or travels to. Its index is its picture's and its home socket's.
#include "Engine/sprite.h"
#include "Game/effects/spriteoutline.h"
#include "Game/puzzles/rotateui.h"

#include <cstdint>

class RabbitHolePuzzleItem {
public:
    static constexpr std::int32_t hidden = -1;
    static constexpr std::int32_t resting = 1;
    static constexpr std::int32_t moving = 2;
    static constexpr std::int32_t turns = 6;

    Sprite sprite;
    RotateUI arrow;
    SpriteOutline outline;
    float x = 0; // the centre on the closed lid
    float y = 0;
    float angle = 0;           // as drawn, radians
    std::int32_t rotation = 0; // sixths of a turn, 0 upright
    std::int32_t socket = 0;
    std::int32_t target = 0;
    std::int32_t state = hidden;
    float timer = 0;
};
