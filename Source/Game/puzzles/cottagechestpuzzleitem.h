#pragma once
// One tile of the cottage chest's lid: its picture, the outline that marks it selected,
// its rotate arrow, where it lies and how it is turned.
#include "Engine/sprite.h"
#include "Game/effects/spriteoutline.h"
#include "Game/puzzles/rotateui.h"

#include <cstdint>

class CottageChestPuzzleItem {
public:
    static constexpr std::int32_t hidden = -1;
    static constexpr std::int32_t appearing = 0;
    static constexpr std::int32_t resting = 1;
    static constexpr std::int32_t gliding = 2;

    Sprite sprite;
    SpriteOutline outline;
    RotateUI arrow;
    float x = 0; // the top-left corner
    float y = 0;
    std::int32_t cell = 0;
    std::int32_t turn = 0; // quarter turns, 0 to 3
    std::int32_t state = hidden;
    float timer = 0;

    // The angle the tile turns to.
    float TargetAngle() const;
    // One quarter turn more (by 1) or less (by -1), wrapping between 0 and 3.
    void AddTurn(std::int32_t quarters);
};
