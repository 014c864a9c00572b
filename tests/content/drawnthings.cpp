#include "content/drawnthings.h"

#include "content/inks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace {

// A thing whose commonest colour covers more than this share of it reads as a slab.
constexpr double thingOneColour = 0.5;

} // namespace

void ExpectDrawn(std::span<const DrawnThing> things)
{
    for (const DrawnThing& thing : things) {
        SCOPED_TRACE(thing.what);
        const std::vector<std::uint32_t> pixels = PixelsOf(thing.picture, thing.x, thing.y, thing.width, thing.height);
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(thing.width) * thing.height) << thing.picture;
        std::map<std::uint32_t, int> colours;
        int shown = 0;
        for (const std::uint32_t pixel : pixels)
            if ((pixel & 0xFF) != 0) {
                ++colours[pixel];
                ++shown;
            }
        EXPECT_GE(colours.size(), 3u);
        const auto commonest = std::max_element(colours.begin(), colours.end(),
                                                [](const auto& a, const auto& b) { return a.second < b.second; });
        if (commonest != colours.end()) {
            EXPECT_LE(commonest->second, thingOneColour * shown)
                << thing.picture << " " << thing.x << "," << thing.y << " " << thing.width << "x" << thing.height
                << " is mostly one colour: " << std::hex << commonest->first << std::dec << " over "
                << commonest->second << " of its " << shown << " pixels";
        }
    }
}
