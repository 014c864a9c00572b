#pragma once
// Positions of the pixels of a surface region, chosen by their alpha.
#include "Strevan/Common/mempodpool.h"

#include <cstdint>

class ISurface;

// The surface holds 32-bit pixels with alpha in the fourth byte. Positions are
// i x (pitch / 4) + j for the region's row i and column j. Modes:
// 0 alpha at least the threshold, 1 alpha at most the threshold (both truncated to an
// integer), 2 and 3 the rising and falling edges where the alpha gradient passes the
// threshold (positions may repeat and may lie one row or column past the region).
void CollectAlphaPixels(ISurface* surface, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                        std::int32_t mode, float threshold, MemPodPool<std::int32_t>& list);
