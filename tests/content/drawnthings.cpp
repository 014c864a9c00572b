#include "content/drawnthings.h"

#include "content/inks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

void ExpectDrawn(std::span<const DrawnThing> things)
{
    for (const DrawnThing& thing : things) {
        SCOPED_TRACE(thing.what);
        const std::vector<std::uint32_t> pixels = PixelsOf(thing.picture, thing.x, thing.y, thing.width, thing.height);
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(thing.width) * thing.height) << thing.picture;
        std::set<std::uint32_t> colours;
        for (const std::uint32_t pixel : pixels)
            if ((pixel & 0xFF) != 0)
                colours.insert(pixel);
        EXPECT_GE(colours.size(), 3u);
    }
}
