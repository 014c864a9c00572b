/*
 * Measures a part's extent from its mask and turns its pixel position into a grid cell.
 */
#include "Game/puzzles/zeppelinpuzzleitem.h"

#include <algorithm>

void ZeppelinPuzzleItem::MeasureMask()
{
    width = height = 0;
    for (std::int32_t j = 0; j < maskSide; ++j)
        for (std::int32_t i = 0; i < maskSide; ++i)
            if (Solid(i, j)) {
                width = std::max(width, i + 1);
                height = std::max(height, j + 1);
            }
}

void ZeppelinPuzzleItem::SnapCell(float gridX, float gridY, float cell)
{
    // With 28-pixel cells, 41 pixels left of the grid gives -0.96, which truncates to column 0.
    gx = static_cast<std::int32_t>((position.x - gridX) / cell + 0.5f);
    gy = static_cast<std::int32_t>((position.y - gridY) / cell + 0.5f);
}
