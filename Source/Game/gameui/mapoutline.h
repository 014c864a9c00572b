#pragma once
// The region of a map location: its outline records (x, y, running length) thinned of
// spikes and crowded points, turned one way round, resampled to a closed path of 40
// points, and the test whether a point lies inside it.
#include "Strevan/Common/vector.h"

#include <cstdint>
#include <vector>

class Path;

inline constexpr std::int32_t outlineSamples = 40;

// Drops, walking the closed list of points, each point that turns back sharper than a
// right angle or lies closer to its two neighbours together than the threshold; after a
// drop the next point is examined against the same previous point.
void ThinOutline(std::vector<Vector3>& points, float threshold);

// Builds the outline and its centre from little-endian float records of 12 bytes.
// False, with the outline left empty, when fewer than three records or fewer than three
// thinned points remain: such a region has no shape.
bool BuildMapOutline(const std::uint8_t* data, std::int32_t size, Path& outline, Vector3& centre);

// The point lies on the inner side of the outline where the outline passes closest.
bool OutlineContains(const Path& outline, float x, float y);
