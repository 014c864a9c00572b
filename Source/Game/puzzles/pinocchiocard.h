#pragma once
// One of the puppet's task cards: its picture, where it lies and whether it is hidden,
// shown or done and fading.
#include "Engine/sprite.h"

#include <cstdint>

class PinocchioCard {
public:
    static constexpr std::int32_t hidden = -1;
    static constexpr std::int32_t shown = 0;
    static constexpr std::int32_t done = 1;

    Sprite sprite; // "puzzle.card1" to "puzzle.card4"
    float x = 0;   // the top-left corner
    float y = 0;
    std::int32_t state = hidden;
    float timer = 0;
};
