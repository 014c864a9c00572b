#pragma once
// One dart: where it lands, what it scores there, and its flight, stay and fall.
#include "Engine/sprite.h"

#include <cstdint>

struct DartPuzzleDart {
    static constexpr std::int32_t ready = -1;
    static constexpr std::int32_t flying = 0;
    static constexpr std::int32_t stuck = 1;
    static constexpr std::int32_t falling = 2;

    Sprite sprite;
    float x = 0; // the landing point
    float y = 0;
    std::int32_t sector = -1;
    std::int32_t score = -1;
    std::int32_t state = ready;
    float timer = 0; // negative while a fall is pending
};
