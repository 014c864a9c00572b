#pragma once
// One element token of the wand puzzle: its picture, where it is drawn, the curve it
// follows while it swaps corners, its colour and the corner it belongs to.
#include "Engine/path.h"
#include "Engine/sprite.h"

#include <cstdint>

class WandPuzzleItem {
public:
    static constexpr std::int32_t hidden = -1;
    static constexpr std::int32_t resting = 0;
    static constexpr std::int32_t moving = 1;
    static constexpr std::int32_t dissolving = 5;

    Sprite sprite;
    float x = 0;
    float y = 0;
    Path path; // the swap's curve
    std::uint32_t colour = 0;
    std::int32_t corner = 0;
    std::int32_t state = hidden;
    float timer = 0;
};
