#pragma once
// Masks made from alpha grids for the zone tests.
#include "Strevan/Resources/maskresource.h"
#include "Strevan/Resources/resourceloader.h"
#include "support/alphasurface.h"

#include <cstdint>
#include <utility>
#include <vector>

// A mask of that size whose alphas are given row by row.
inline MaskResource* MakeMask(const char* name, int width, int height, const std::vector<std::uint8_t>& alphas)
{
    auto* mask = new MaskResource(name);
    mask->Build(AlphaSurface(width, height, alphas).get(), 0, 0, width, height);
    return mask;
}

// Such a mask, handed to the loader, which deletes it.
inline MaskResource* AddMask(ResourceLoader& loader, const char* name, int width, int height,
                             const std::vector<std::uint8_t>& alphas)
{
    MaskResource* mask = MakeMask(name, width, height, alphas);
    loader.AddResource(mask);
    return mask;
}

// Alphas of a width x height grid: 255 at the listed (x, y) points, 0 elsewhere.
inline std::vector<std::uint8_t> OpaqueAt(int width, int height, const std::vector<std::pair<int, int>>& points)
{
    std::vector<std::uint8_t> alphas(static_cast<std::size_t>(width * height), 0);
    for (const auto& [x, y] : points)
        alphas[static_cast<std::size_t>(y * width + x)] = 255;
    return alphas;
}
