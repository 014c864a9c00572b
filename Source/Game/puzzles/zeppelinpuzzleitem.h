#pragma once
// One machine part of the zeppelin: its shape on a 6 x 6 cell mask, the grid cell its
// box's corner snaps to, its pictures (part, shadow, placement glow), where it lies and
// where its place on the table is.
#include "Engine/sprite.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class ZeppelinPuzzleItem {
public:
    static constexpr std::int32_t maskSide = 6;
    static constexpr std::int32_t hidden = 0;
    static constexpr std::int32_t free = 1; // on the table or in hand
    static constexpr std::int32_t placed = 2;
    static constexpr std::int32_t flyingHome = 3;

    std::int32_t mask[maskSide * maskSide] = {}; // row by row; above 0 is solid
    std::int32_t gx = 0, gy = 0;                 // the cell under the mask's top-left cell
    std::int32_t width = 0, height = 0;          // in cells, the extent of the solid cells
    Sprite sprite;
    Sprite shadow;
    Sprite glow;
    Vector2 position; // top-left corner of the mask's top-left cell
    Vector2 home;
    std::int32_t state = hidden;
    float timer = 0;

    bool Solid(std::int32_t i, std::int32_t j) const { return mask[j * maskSide + i] > 0; }
    // Width and height from the solid cells.
    void MeasureMask();
    // The cell the position snaps to: half a cell rounds up, truncated towards zero.
    void SnapCell(float gridX, float gridY, float cell);
};
