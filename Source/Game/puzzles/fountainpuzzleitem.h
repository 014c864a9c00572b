#pragma once
// One carved stone of the fountain: its symbol tile, the stone under it, the shadow that
// darkens it once its pair has settled and the outline that marks it; where it is drawn,
// how it is turned, the place it lies in and the place it glides to.
#include "Engine/sprite.h"
#include "Game/effects/spriteoutline.h"

#include <cstdint>

// A place on one of the two rings.
struct FountainSocket {
    float angle = 0;  // radians, counter-clockwise from the right
    float radius = 0; // pixels from the rings' centre
};

class FountainPuzzleItem {
public:
    static constexpr std::int32_t hidden = -1;
    static constexpr std::int32_t appearing = 0;
    static constexpr std::int32_t resting = 1;
    static constexpr std::int32_t gliding = 2;
    static constexpr std::int32_t matched = 3;

    Sprite tile;
    Sprite body;
    Sprite shadow;
    SpriteOutline outline;
    float x = 0; // the drawn centre
    float y = 0;
    float angle = 0;
    std::int32_t socket = 0;
    std::int32_t target = 0;
    std::int32_t state = hidden;
    float timer = 0;
};
