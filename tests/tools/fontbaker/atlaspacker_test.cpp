/*
 * Checks which atlas size PackAtlas picks for lists of rectangles under a side limit of 1024, and
 * that it returns nothing when they cannot fit.
 */
#include "atlaspacker.h"

#include <gtest/gtest.h>

namespace {

TEST(PackAtlas, SmallestPowerOfTwoAtlas)
{
    struct Case {
        const char* name;
        std::vector<AtlasSize> rectangles;
        std::int32_t width, height; // 0: refused
    };
    // Two 16 texel squares with a gap need more than 32 texels, so the width doubles to 64. Of the
    // 5000 squares of 15, at most 68 * 68 = 4624 would fit even without gaps.
    const Case cases[] = {
        {"one square", {{16, 16}}, 16, 16},
        {"two squares need a gap", {{16, 16}, {16, 16}}, 64, 16},
        {"empty ones take no room", {{0, 0}, {3, 3}, {0, 7}}, 4, 4},
        {"too wide", {{1025, 1}}, 0, 0},
        {"too many", std::vector<AtlasSize>(5000, {15, 15}), 0, 0},
    };
    for (const Case& c : cases) {
        const auto layout = PackAtlas(c.rectangles, 1024);
        ASSERT_EQ(layout.has_value(), c.width != 0) << c.name;
        if (!layout)
            continue;
        EXPECT_EQ(layout->width, c.width) << c.name;
        EXPECT_EQ(layout->height, c.height) << c.name;
    }
}

} // namespace
