/*
 * Checks point tests, overlap and clipping for the integer and the floating-point rectangle. The
 * edge rules differ between operations: a point on the right or bottom edge is outside, yet
 * rectangles that merely touch do intersect. Clipping is judged by both its return value and the
 * rectangle it leaves behind, including when nothing remains.
 */
#include "Strevan/Common/rect.h"

#include <gtest/gtest.h>

#include <ostream>

// Beside Rect, so that the checks find them.
static bool operator==(const Rect& a, const Rect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

static std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}

namespace {

TEST(Rect, ContainsIsHalfOpen)
{
    const Rect r{0, 0, 10, 10};
    EXPECT_TRUE(r.Contains(0, 0));
    EXPECT_TRUE(r.Contains(9, 9));
    EXPECT_FALSE(r.Contains(10, 5));
    EXPECT_FALSE(r.Contains(5, 10));
    EXPECT_FALSE(r.Contains(-1, 5));
    EXPECT_TRUE(r.ContainsPoint(9.99f, 0));
    EXPECT_FALSE(r.ContainsPoint(10.0f, 0));
    // Converting to an integer first would turn -0.01 into 0 and wrongly count the point as
    // inside.
    EXPECT_FALSE(r.ContainsPoint(-0.01f, 5));

    FRect f;
    f.Set(0.5f, 0.5f, 2, 2);
    EXPECT_TRUE(f.Contains(0.5f, 2.49f));
    EXPECT_FALSE(f.Contains(2.5f, 1));
}

TEST(Rect, IntersectsWhenEdgesTouch)
{
    const Rect r{0, 0, 10, 10};
    // The left edge at 10 meets the right edge 0 + 10; one unit further, at 11, they no longer
    // intersect.
    EXPECT_TRUE(r.Intersects({10, 0, 5, 5}));
    EXPECT_TRUE(r.Intersects({0, -5, 5, 5}));
    EXPECT_TRUE(r.Intersects({2, 2, 2, 2}));
    EXPECT_FALSE(r.Intersects({11, 0, 5, 5}));
    EXPECT_FALSE(r.Intersects({0, -6, 5, 5}));
}

TEST(Rect, ClipTo)
{
    struct Case {
        Rect rect, to;
        bool kept;
        Rect result;
    };
    const Rect screen{0, 0, 100, 100};
    // A false result may still change the rectangle. One starting at 200 keeps its x and gets
    // width 100 - 200 = -100, whereas one wholly to the left moves to x 0 with width 0. Callers
    // must therefore test the result before using the size.
    const Case cases[] = {
        {{-5, -5, 10, 10}, screen, true, {0, 0, 5, 5}},
        {{90, 95, 20, 20}, screen, true, {90, 95, 10, 5}},
        {{10, 10, 20, 20}, screen, true, {10, 10, 20, 20}},
        {{-50, 10, 300, 5}, screen, true, {0, 10, 100, 5}},
        {{200, 0, 10, 10}, screen, false, {200, 0, -100, 10}},
        {{-20, 0, 10, 10}, screen, false, {0, 0, 0, 10}},
        // Empty rectangles are left alone.
        {{5, 5, 0, 10}, screen, false, {5, 5, 0, 10}},
        {{-5, -5, 10, 10}, {0, 0, 100, 0}, false, {-5, -5, 10, 10}},
    };
    for (const Case& c : cases) {
        Rect r = c.rect;
        EXPECT_EQ(r.ClipTo(c.to), c.kept) << c.rect;
        EXPECT_EQ(r, c.result) << c.rect;
    }
}

TEST(FRect, ClipToKeepsFractionsAndEmptiesWhatIsCutAway)
{
    struct Case {
        FRect rect, to;
        bool kept;
        float x, width;
    };
    // The slice spans x from 256 to 384. A rectangle from 200.5 to 300.5 thus keeps 300.5 - 256 =
    // 44.5, and one starting at 400 ends with 384 - 400 = -16.
    const FRect slice{256, 0, 128, 64};
    const Case cases[] = {
        {{200.5f, 0, 100, 64}, slice, true, 256, 44.5f},
        {{300, 0, 200.25f, 64}, slice, true, 300, 84},
        {{100, 0, 156, 64}, slice, false, 256, 0}, // ends on the slice's left edge
        {{400, 0, 10, 64}, slice, false, 400, -16},
        {{0, 0, 0.5f, 64}, {0, 0, 0, 64}, false, 0, 0.5f},
    };
    for (const Case& c : cases) {
        FRect r = c.rect;
        EXPECT_EQ(r.ClipTo(c.to), c.kept) << c.rect.x;
        EXPECT_FLOAT_EQ(r.x, c.x) << c.rect.x;
        EXPECT_FLOAT_EQ(r.width, c.width) << c.rect.x;
    }
}

} // namespace
