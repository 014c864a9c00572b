/*
 * Checks when a point or a held item hits a zone made of a rectangle, an optional mask and an
 * origin that shifts it. Without a mask the rectangle alone decides; with one, the mask's alpha at
 * the pixel counts as well. An item that has a mask is compared by overlapping pixels, one without
 * by its position. The zone holds plain pointers to its rectangle and mask, so both must outlive
 * it.
 */
#include "Game/director/zonehelper.h"

#include "Game/director/helditem.h"
#include "support/maskfixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Owns the mask for the length of a test. The result has to be kept in a variable, since the zone
// is given only the raw pointer.
std::unique_ptr<MaskResource> Mask(int width, int height, const std::vector<std::uint8_t>& alphas)
{
    return std::unique_ptr<MaskResource>(MakeMask("mask", width, height, alphas));
}

TEST(ZoneHelper, RectangleZoneTakesTheIntegerPartsOfThePointMovedByTheOrigin)
{
    const Rect rect{10, 20, 30, 40};
    ZoneHelper zone;
    zone.rect = &rect;
    zone.originX = 100;
    zone.originY = 200;
    EXPECT_TRUE(zone.HitTest(110, 220));
    // Less the origin this is (39.9, 59.9), cut to (39, 59): the last column and row inside, as
    // the rectangle ends before 10 + 30 = 40 and 20 + 40 = 60.
    EXPECT_TRUE(zone.HitTest(139.9f, 259.9f));
    EXPECT_FALSE(zone.HitTest(140, 230));
    EXPECT_FALSE(zone.HitTest(10, 20)) << "the origin moves the zone";
    const FRect screen = zone.GetRect();
    EXPECT_EQ(screen.x, 110);
    EXPECT_EQ(screen.y, 220);
    EXPECT_EQ(screen.width, 30);
    EXPECT_EQ(screen.height, 40);
}

TEST(ZoneHelper, MaskHitsFromAlpha64)
{
    const Rect rect{100, 100, 2, 1};
    const auto mask = Mask(2, 1, {63, 64});
    ZoneHelper zone;
    zone.rect = &rect;
    zone.mask = mask.get();
    // x 100.5 falls in the mask's column 0 and 101.5 in column 1, so the two points sit on either
    // side of the limit.
    EXPECT_FALSE(zone.HitTest(100.5f, 100.5f)) << "alpha 63";
    EXPECT_TRUE(zone.HitTest(101.5f, 100.5f)) << "alpha 64";
}

TEST(ZoneHelper, MaskLiesWithItsTopLeftCornerAtTheRectangle)
{
    const Rect rect{100, 100, 16, 16};
    const auto mask = Mask(16, 16, OpaqueAt(16, 16, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    ZoneHelper zone;
    zone.rect = &rect;
    zone.mask = mask.get();
    EXPECT_TRUE(zone.HitTest(100.5f, 100.5f));
    EXPECT_TRUE(zone.HitTest(101.5f, 101.5f));
    // Were the 16-pixel mask centred on the rectangle's corner, its opaque pixels would begin at
    // 92 and this point would hit.
    EXPECT_FALSE(zone.HitTest(92.5f, 92.5f)) << "not half a mask up and left";
    // Pixel (8, 8) is within the rectangle, so only the mask can turn the point down.
    EXPECT_FALSE(zone.HitTest(108.5f, 108.5f)) << "the transparent rest";

    HeldItem item; // no mask: the pointer alone
    item.x = 100.5f;
    item.y = 100.5f;
    EXPECT_TRUE(zone.HitTestItem(item));
}

TEST(ZoneHelper, HeldItemOverlap)
{
    // Zone: a 3 x 3 mask at (0, 0) opaque at (0, 2) and (2, 2), so its box is the
    // bottom row. An item of 3 x 3 with its centre at (1.5, 1.5) covers the same pixels.
    const Rect rect{0, 0, 3, 3};
    const auto zoneMask = Mask(3, 3, OpaqueAt(3, 3, {{0, 2}, {2, 2}}));
    ZoneHelper zone;
    zone.rect = &rect;
    zone.mask = zoneMask.get();

    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> itemPixels;
        float x, y;
        bool overlap;
    };
    // In the first case the boxes share just pixel (0, 2), opaque in both. In the second they
    // share the bottom row: the scan tries (0, 2), where the item is transparent, and its next
    // step of 4 is already outside, so (2, 2) is never tried. In the last the item's top left
    // corner is at (-1, 1), which puts its pixel (1, 1) on (0, 2).
    const Case cases[] = {
        {"the scan starts at the boxes' common top-left corner", {{0, 0}, {0, 2}}, 1.5f, 1.5f, true},
        {"a common pixel 2 steps in lies between the 4-pixel scan points", {{0, 0}, {2, 2}}, 1.5f, 1.5f, false},
        {"boxes apart", {{0, 0}, {0, 2}}, 50, 50, false},
        {"the item's box placed by the mask's centre", {{1, 1}}, 0.5f, 2.5f, true},
    };
    for (const Case& c : cases) {
        const auto itemMask = Mask(3, 3, OpaqueAt(3, 3, c.itemPixels));
        HeldItem item;
        item.mask = itemMask.get();
        item.x = c.x;
        item.y = c.y;
        EXPECT_EQ(zone.HitTestItem(item), c.overlap) << c.what;
    }

    // A rectangle zone against the same item: the rectangle counts everywhere.
    const Rect wide{0, 0, 3, 3};
    ZoneHelper plain;
    plain.rect = &wide;
    const auto itemMask = Mask(3, 3, OpaqueAt(3, 3, {{2, 2}}));
    HeldItem item;
    item.mask = itemMask.get();
    item.x = 1.5f;
    item.y = 1.5f;
    EXPECT_TRUE(plain.HitTestItem(item));
    // The rectangle now covers 10 to 12 across, while the item's opaque pixel stays at 2.
    plain.originX = 10; // the zone moves away
    EXPECT_FALSE(plain.HitTestItem(item));
}

} // namespace
