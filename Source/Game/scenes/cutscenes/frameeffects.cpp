/*
 * Writes both vertices of a ribbon column with the same colour and u, so the two rows differ in
 * position and v.
 */
#include "Game/scenes/cutscenes/frameeffects.h"

#include "Game/effects/ribbon.h"

void SetRibbonColumn(Ribbon& ribbon, std::int32_t column, const Vector3& first, const Vector3& second, float u,
                     float v, std::uint32_t colour)
{
    *ribbon.GetVertex(0, column) = RibbonVertex{first.x, first.y, first.z, colour, u, 0};
    *ribbon.GetVertex(1, column) = RibbonVertex{second.x, second.y, second.z, colour, u, v};
}
