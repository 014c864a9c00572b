#pragma once
// One skull around the dartboard: the skull, its lit form and its glow, and the flash
// that a dart in its wedge starts.
#include "Engine/sprite.h"

#include <cstdint>

struct DartPuzzleItem {
    static constexpr std::int32_t resting = 0;
    static constexpr std::int32_t flashing = 1;

    Sprite skull;
    Sprite lit;
    Sprite glow;
    std::int32_t state = resting;
    float timer = 0;
};
