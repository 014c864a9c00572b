/*
 * Finds a small texture layout by trying sizes in order of area until one works. PackAtlas sorts
 * the rectangles by falling height, then falling width, and hands that order to PackShelves for
 * each size from CandidateSizes, returning the first success. Positions are stored under the
 * original index, so callers can match them to their input.
 */
#include "atlaspacker.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <numeric>
#include <tuple>

namespace {

bool PackShelves(const std::vector<AtlasSize>& rectangles, const std::vector<std::size_t>& order, AtlasLayout& layout)
{
    std::int32_t x = 0, y = 0, shelfHeight = 0;
    for (std::size_t i : order) {
        const AtlasSize size = rectangles[i];
        if (size.width == 0 || size.height == 0) {
            layout.positions[i] = {0, 0};
            continue;
        }
        // Without this test a rectangle wider than the atlas would wrap to x = 0 below and be
        // placed sticking out on the right.
        if (size.width > layout.width)
            return false;
        // In a 32 wide atlas three 10 wide rectangles land at 0, 11 and 22, since 22 + 10 = 32
        // still fits; the next one starts a new shelf.
        if (x + size.width > layout.width) {
            y += shelfHeight + 1;
            x = 0;
            shelfHeight = 0;
        }
        if (y + size.height > layout.height)
            return false;
        layout.positions[i] = {x, y};
        x += size.width + 1;
        shelfHeight = std::max(shelfHeight, size.height);
    }
    return true;
}

// Every power-of-two size up to the limit, smallest area first, squarest first, wider first.
std::vector<AtlasSize> CandidateSizes(std::int32_t maxSide)
{
    std::vector<AtlasSize> sizes;
    for (std::int32_t width = 1; width <= maxSide; width *= 2)
        for (std::int32_t height = 1; height <= maxSide; height *= 2)
            sizes.push_back({width, height});
    // For an area of 512 this gives 32x16, then 16x32, then 64x8.
    const auto key = [](AtlasSize s) {
        const int skew = std::abs(std::countr_zero(static_cast<unsigned>(s.width))
                                  - std::countr_zero(static_cast<unsigned>(s.height)));
        return std::make_tuple(static_cast<std::int64_t>(s.width) * s.height, skew, -s.width);
    };
    std::sort(sizes.begin(), sizes.end(), [&](AtlasSize a, AtlasSize b) { return key(a) < key(b); });
    return sizes;
}

} // namespace

std::optional<AtlasLayout> PackAtlas(const std::vector<AtlasSize>& rectangles, std::int32_t maxSide)
{
    std::vector<std::size_t> order(rectangles.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::tie(rectangles[b].height, rectangles[b].width) < std::tie(rectangles[a].height, rectangles[a].width);
    });
    for (AtlasSize size : CandidateSizes(maxSide)) {
        AtlasLayout layout{size.width, size.height, std::vector<AtlasPoint>(rectangles.size())};
        if (PackShelves(rectangles, order, layout))
            return layout;
    }
    return std::nullopt;
}
