#include "Strevan/Resources/alphapixels.h"

#include "support/alphasurface.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::int32_t> Collect(Surface& surface, int x, int y, int width, int height, int mode, float threshold)
{
    MemPodPool<std::int32_t> list;
    list.PushBack(-99); // emptied first
    CollectAlphaPixels(&surface, x, y, width, height, mode, threshold, list);
    EXPECT_FALSE(surface.IsLocked());
    return std::vector<std::int32_t>(list.data, list.data + list.count);
}

TEST(CollectAlphaPixels, ThresholdModesCountInRowsOfThePitch)
{
    const auto opaque = AlphaSurface(4, 3, std::vector<std::uint8_t>(12, 255));
    EXPECT_EQ(Collect(*opaque, 0, 0, 3, 2, 0, 128.0f), (std::vector<std::int32_t>{0, 1, 2, 4, 5, 6}));

    // Rows of 8 pixels (pitch 32) for a surface 5 wide; the region starts at (1, 1).
    const auto mixed = AlphaSurface(5, 3, {0,   0, 0,   0,   0,  //
                                        0,   9, 128, 127, 0,  //
                                        0, 255, 10,  200, 0});
    struct Case {
        int mode;
        float threshold;
        std::vector<std::int32_t> expected;
    };
    const Case cases[] = {
        {0, 128.0f, {1, 8, 10}},
        {0, 128.9f, {1, 8, 10}},   // truncated to 128
        {0, 384.0f, {1, 8, 10}},   // low 8 bits: 128
        {1, 10.0f, {0, 9}},
        {1, 127.0f, {0, 2, 9}},
        {4, 1.0f, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Collect(*mixed, 1, 1, 3, 2, c.mode, c.threshold), c.expected) << c.mode << " " << c.threshold;
}

TEST(CollectAlphaPixels, EdgeModesFollowTheAlphaGradient)
{
    // A 3 x 3 region of a 4-wide surface (rows of 4) with one opaque pixel in the middle:
    // neighbours outside the region count as 0.
    const auto dot = AlphaSurface(4, 3, {0, 0,   0, 0,  //
                                      0, 255, 0, 0,  //
                                      0, 0,   0, 0});
    // Mode 2: v = 1 above the dot (position 1), h = 1 left of it (4); h = -1 right of it
    // gives that position plus a row (6 + 4), v = -1 below it that position plus one (9 + 1).
    EXPECT_EQ(Collect(*dot, 0, 0, 3, 3, 2, 0.5f), (std::vector<std::int32_t>{1, 4, 10, 10}));
    // Mode 3 with the threshold -0.5: v = 1 gives 1 + 1, h = 1 gives 4 + 4, and the
    // positions right of and below the dot themselves.
    EXPECT_EQ(Collect(*dot, 0, 0, 3, 3, 3, -0.5f), (std::vector<std::int32_t>{2, 8, 6, 9}));
    EXPECT_TRUE(Collect(*dot, 0, 0, 1, 3, 2, 0.5f).empty()); // needs width and height above 1
    EXPECT_TRUE(Collect(*dot, 0, 0, 3, 1, 3, 0.5f).empty());
}

TEST(CollectAlphaPixels, NoPixelsLeavesTheListAndTheLock)
{
    Surface empty(0, 0, PixelFormat::A8R8G8B8(), "empty");
    MemPodPool<std::int32_t> list;
    list.PushBack(7);
    CollectAlphaPixels(&empty, 0, 0, 0, 0, 0, 0.0f, list);
    EXPECT_EQ(list.count, 1);
    EXPECT_TRUE(empty.IsLocked());
}

} // namespace
