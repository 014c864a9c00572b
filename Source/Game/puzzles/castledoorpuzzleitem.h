#pragma once
// The parts of the castle door's mechanism: a gear, the peg it sits on, and a point
// where two turning gears touch and throw sparks.
#include "Engine/sprite.h"

#include <cstdint>

class CastleDoorPuzzleItem {
public:
    static constexpr std::int32_t still = 0;
    static constexpr std::int32_t turning = 1;
    static constexpr std::int32_t jerking = 2; // driven, but not the gear its peg expects

    Sprite sprite;
    float x = 0; // the centre
    float y = 0;
    // The peg it sits on; while held, the peg it came from until the button is let go,
    // then -1.
    std::int32_t peg = -1;
    std::int32_t size = 0; // diameter, pixels
    std::int32_t kind = 0;
    std::int32_t turnState = still;
    float angle = 0;
    float speedRatio = 0; // turns per turn of the driving gear; negative the other way
};

struct CastleDoorPeg {
    float x = 0;
    float y = 0;
    std::int32_t gear = -1; // -1 empty
    std::int32_t expectedSize = 0;
    std::int32_t expectedKind = 0;
};

struct GearContact {
    float x, y;             // the gear's centre
    float offsetX, offsetY; // to its rim, towards the other gear
    float speedRatio;
    float depth;
};
