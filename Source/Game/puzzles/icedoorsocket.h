#pragma once
// A socket of the ice door: its centre and the stone lying in it.
#include <cstdint>

struct IceDoorSocket {
    float x = 0;
    float y = 0;
    std::int32_t stone = -1; // -1 empty
};
