/*
 * Checks that rectangles of built pictures hold real drawing: it reads each rectangle's pixels,
 * drops the fully clear ones and judges the rest by their coarse colours.
 */
#include "content/drawnthings.h"

#include "content/coarsecolours.h"
#include "content/inks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

void ExpectDrawn(std::span<const DrawnThing> things)
{
    for (const DrawnThing& thing : things) {
        SCOPED_TRACE(thing.what);
        const std::vector<std::uint32_t> pixels = PixelsOf(thing.picture, thing.x, thing.y, thing.width, thing.height);
        // Pixels come back clipped to the picture, so a short count means an unreadable picture or
        // a rectangle past its edge. The assertion returns from the function, leaving later things
        // unchecked.
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(thing.width) * thing.height) << thing.picture;
        std::vector<std::uint32_t> shown;
        std::copy_if(pixels.begin(), pixels.end(), std::back_inserter(shown), [](std::uint32_t pixel) {
            return (pixel & 0xFF) != 0;
        });
        const CoarseColours colours = CoarseColoursOf(shown);
        EXPECT_GE(colours.kinds, 3);
        EXPECT_FALSE(colours.Slab()) << thing.picture << " " << thing.x << "," << thing.y << " " << thing.width << "x"
                                     << thing.height << " is mostly one coarse colour: " << std::hex
                                     << colours.commonest << std::dec << " over " << colours.commonestPixels
                                     << " of its " << colours.pixels << " pixels";
    }
}
