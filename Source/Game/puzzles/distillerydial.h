#pragma once
// One dial of the still: its strip of three frames and the position it shows.
#include "Engine/sprite.h"

#include <cstdint>

struct DistilleryDial {
    static constexpr std::int32_t positions = 3;

    Sprite sprite;
    std::int32_t position = 0; // 0 to 2
};
