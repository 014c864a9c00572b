#pragma once
// One vegetable tile on the cellar shelves: its picture, where it lies and its kind.
#include "Engine/sprite.h"

#include <cstdint>

class CellarTile {
public:
    static constexpr std::int32_t appearing = 0;
    static constexpr std::int32_t ready = 1;
    static constexpr std::int32_t celebrating = 3;

    Sprite sprite;
    float x = 0; // the centre
    float y = 0;
    std::int32_t kind = 0; // also its frame of the vegetables
    std::int32_t state = appearing;
    float timer = 0; // negative while a start delay runs
};
