#pragma once
// One corner of the pentagon on the wand table and the token lying on it.
#include <cstdint>

struct WandPuzzleSlot {
    float x;
    float y;
    std::int32_t token;
};
