#include "content/coarsecolours.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int coarseLevels = 256 / coarseStep;

// The pixel's coarse colour, four bits a channel, its channels moved by offset first (a
// channel past the top joins the top step).
std::uint16_t CoarseKey(std::uint32_t pixel, int offset)
{
    std::uint16_t key = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const int level = std::min(static_cast<int>((pixel >> shift) & 0xFF) + offset, 255) / coarseStep;
        key = static_cast<std::uint16_t>(key * coarseLevels + level);
    }
    return key;
}

} // namespace

CoarseColours CoarseColoursOf(std::span<const std::uint32_t> pixels)
{
    CoarseColours found;
    found.pixels = static_cast<int>(pixels.size());
    if (pixels.empty())
        return found;
    std::vector<int> counts(coarseLevels * coarseLevels * coarseLevels * coarseLevels);
    int bestOffset = 0, bestKey = 0;
    // The steps as they fall, then moved by half a step: a fill dithered across a border of
    // the one lies within a step of the other.
    for (const int offset : {0, coarseStep / 2}) {
        std::fill(counts.begin(), counts.end(), 0);
        int kinds = 0;
        for (const std::uint32_t pixel : pixels)
            kinds += counts[CoarseKey(pixel, offset)]++ == 0 ? 1 : 0;
        found.kinds = offset == 0 ? kinds : found.kinds;
        const auto commonest = std::max_element(counts.begin(), counts.end());
        if (*commonest > found.commonestPixels) {
            found.commonestPixels = *commonest;
            bestOffset = offset;
            bestKey = static_cast<int>(commonest - counts.begin());
        }
    }
    std::array<double, 4> sum{};
    for (const std::uint32_t pixel : pixels)
        if (CoarseKey(pixel, bestOffset) == bestKey)
            for (int c = 0; c < 4; ++c)
                sum[c] += (pixel >> (24 - 8 * c)) & 0xFF;
    for (const double channel : sum)
        found.commonest = found.commonest << 8 | static_cast<std::uint32_t>(channel / found.commonestPixels + 0.5);
    return found;
}
