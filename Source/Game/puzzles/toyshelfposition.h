#pragma once
// A place on the toy shelf where one half rests: place p lies in compartment p / 2, even
// places on the left, odd ones on the right.
#include <cstdint>

struct ToyShelfPosition {
    float x = 0;
    float y = 0;
    std::int32_t half = -1; // the half lying there, -1 none
};
