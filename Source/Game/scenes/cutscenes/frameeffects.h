#pragma once
// Small pieces the cutscene frames share for their effects: steady particle sources,
// colours with a faded alpha byte and the two vertices of a ribbon's column.
#include "Strevan/Common/vector.h"

#include <cstdint>

class ParticleEmitter;
class Ribbon;

// A source on the group emitting between the two rates (particles per second) at once.
void AddSteadySource(ParticleEmitter& emitter, std::int32_t group, float rateMin, float rateMax);

// The RGB of the colour with the alpha byte int(alpha x 255).
std::uint32_t WithAlpha(std::uint32_t rgb, float alpha);

// Column j of a two-row ribbon grid: row 0 at the first point with texture coordinates
// (u, 0), row 1 at the second with (u, v).
void SetRibbonColumn(Ribbon& ribbon, std::int32_t column, const Vector3& first, const Vector3& second, float u,
                     float v, std::uint32_t colour);
