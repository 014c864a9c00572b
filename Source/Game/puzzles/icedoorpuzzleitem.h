#pragma once
// One symbol stone of the ice door: where it is drawn, the socket it belongs to now, and
// whether it lies, glides or is held (mode 0) or rides with the opening door (mode 3).
#include "Engine/sprite.h"

#include <cstdint>

struct IceDoorPuzzleItem {
    static constexpr std::int32_t loose = 0;
    static constexpr std::int32_t riding = 3;

    Sprite sprite;
    float x = 0; // the drawn centre
    float y = 0;
    std::int32_t socket = -1;
    std::int32_t mode = loose;
    float clock = 0; // moved and counted only once above 0
};
