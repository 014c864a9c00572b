// A mask placed where its object is drawn and sampled at whole pixels.
#include "Strevan/Resources/maskplacement.h"
#include "Strevan/Resources/maskresource.h"
#include "support/alphasurface.h"

#include <gtest/gtest.h>

namespace {

TEST(MaskPlacement, SamplesTheMaskAtItsPlacement)
{
    // 4 x 2: the right half of the top row is solid, its right pixel less so.
    const auto surface = AlphaSurface(4, 2, {0, 0, 255, 100, 0, 0, 0, 0});
    MaskResource mask("placed");
    mask.Build(surface.get(), 0, 0, 4, 2);

    MaskPlacement placement;
    EXPECT_EQ(placement.SampleAt(0, 0), 0); // no mask yet

    // Centre (2, 1) at (50, 20): pixel (2, 0) lies at (50, 19).
    placement.Init(&mask, 50, 20, 1, 1, 0, false);
    EXPECT_EQ(placement.SampleAt(50, 19), 255);
    EXPECT_EQ(placement.SampleAt(51, 19), 100);
    EXPECT_EQ(placement.SampleAt(49, 19), 0);

    placement.SetFlipped(true); // mirrored about the centre: pixel (3, 0) shows at x 49
    EXPECT_EQ(placement.SampleAt(49, 19), 100);
    EXPECT_EQ(placement.SampleAt(50, 19), 255);
    EXPECT_EQ(placement.SampleAt(51, 19), 0);

    placement.SetFlipped(false);
    placement.SetPosition(10, 10);
    placement.SetScale(2, 2); // pixel (3, 0) now covers x 12 to 13, y 8 to 9
    EXPECT_EQ(placement.SampleAt(12, 8), 100);
    placement.SetScale(0, 2);
    EXPECT_EQ(placement.SampleAt(12, 8), 0);
}

} // namespace
