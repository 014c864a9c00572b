#include "Port/w32/picturerect.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureRect, LargestCentredFitAtThePicturesAspect)
{
    struct Case {
        int areaWidth, areaHeight;
        RECT expected;
    };
    const Case cases[] = {
        {1280, 768, {0, 0, 1280, 768}},
        {1000, 400, {166, 0, 833, 400}},    // bars at the sides
        {1280, 1024, {0, 128, 1280, 896}},  // bars above and below
        {1024, 614, {0, 0, 1024, 614}},     // within a pixel of the shape: covered whole
        {640, 384, {0, 0, 640, 384}},
        {0, 400, {0, 0, 0, 400}},           // nothing to fit into
    };
    for (const Case& c : cases) {
        const RECT r = port::PictureRect(1280, 768, c.areaWidth, c.areaHeight);
        EXPECT_EQ(r.left, c.expected.left) << c.areaWidth << "x" << c.areaHeight;
        EXPECT_EQ(r.top, c.expected.top) << c.areaWidth << "x" << c.areaHeight;
        EXPECT_EQ(r.right, c.expected.right) << c.areaWidth << "x" << c.areaHeight;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.areaWidth << "x" << c.areaHeight;
    }
}

} // namespace
