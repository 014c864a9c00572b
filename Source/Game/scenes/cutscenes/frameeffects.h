#pragma once
// The two vertices of a ribbon's column, as the cutscene frames set them.
#include "Strevan/Common/vector.h"

#include <cstdint>

class Ribbon;

// Column j of a two-row ribbon grid: row 0 at the first point with texture coordinates
// (u, 0), row 1 at the second with (u, v).
void SetRibbonColumn(Ribbon& ribbon, std::int32_t column, const Vector3& first, const Vector3& second, float u,
                     float v, std::uint32_t colour);
