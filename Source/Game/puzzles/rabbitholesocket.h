#pragma once
// A round hollow in the rabbit hole's lid and the piece lying in it.
#include <cstdint>

class RabbitHoleSocket {
public:
    float x = 0; // the centre
    float y = 0;
    std::int32_t piece = -1;
};
