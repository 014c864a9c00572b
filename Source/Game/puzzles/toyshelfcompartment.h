#pragma once
// One of the toy shelf's twelve compartments, in virtual pixels. Two places lie in it,
// left and right.
#include <cstdint>

struct ToyShelfCompartment {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};
