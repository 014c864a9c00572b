// Masks built from a surface's alpha, written and read back, and hit-tested.
#include "Strevan/Common/memorystream.h"
#include "Strevan/Resources/maskresource.h"
#include "Strevan/Resources/surface.h"
#include "maskwriter.h"
#include "support/allocationhook.h"
#include "support/alphasurface.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the used part of a pool into a vector, which the checks can compare and print as a whole.
std::vector<std::int32_t> Values(const MemPodPool<std::int32_t>& pool)
{
    return std::vector<std::int32_t>(pool.data, pool.data + pool.count);
}

Bytes Values(const MemPodPool<std::uint8_t>& pool) { return Bytes(pool.data, pool.data + pool.count); }

// Takes the bytes by value: the local copy outlives the stream that reads it, and the caller's
// bytes stay as they were.
void LoadBytes(MaskResource& mask, Bytes bytes)
{
    MemoryStream stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), streamReadable);
    mask.Load(&stream);
}

TEST(MaskResource, BuildWritesAndLoadsBackTheSameMask)
{
    // A 5 x 3 picture; the region is its 4 x 3 right part.
    const Bytes alphas = {9, 0, 0,   0, 0,
                          9, 0, 200, 0, 0,
                          9, 0, 0,   0, 40};
    const auto surface = AlphaSurface(5, 3, alphas);
    MaskResource built("built");
    // The region starts at column 1, so the column of 9s must leave no trace in box, count or
    // alpha bytes.
    EXPECT_EQ(built.Build(surface.get(), 1, 0, 4, 3), 3);

    // The box is the tightest around the non-zero pixels, counted from the region's corner: 200 at
    // (1, 1) and 40 at (3, 2) give columns 1 to 3 and rows 1 to 2. The centre is half the region,
    // not half the box.
    EXPECT_EQ(built.left, 1);
    EXPECT_EQ(built.top, 1);
    EXPECT_EQ(built.width, 3);
    EXPECT_EQ(built.height, 2);
    EXPECT_EQ(built.count, 2);
    EXPECT_EQ(built.rowWidth, 4);
    EXPECT_EQ(built.halfWidth, 2.0f);
    EXPECT_EQ(built.halfHeight, 1.5f);
    EXPECT_EQ(Values(built.alpha), (Bytes{0, 0, 0, 0, 0, 200, 0, 0, 0, 0, 0, 40}));
    // The outline of the rising and falling edges past 0.2 of full alpha, in rows of the
    // surface's padded length (8).
    EXPECT_EQ(Values(built.points), (std::vector<std::int32_t>{1, 8, 18, 18}));

    MaskResource loaded("loaded");
    LoadBytes(loaded, SerialiseMask(built));
    EXPECT_EQ(loaded.left, built.left);
    EXPECT_EQ(loaded.top, built.top);
    EXPECT_EQ(loaded.width, built.width);
    EXPECT_EQ(loaded.height, built.height);
    EXPECT_EQ(loaded.count, built.count);
    EXPECT_EQ(loaded.rowWidth, built.rowWidth);
    EXPECT_EQ(loaded.halfWidth, built.halfWidth);
    EXPECT_EQ(loaded.halfHeight, built.halfHeight);
    EXPECT_EQ(Values(loaded.points), Values(built.points));
    EXPECT_EQ(Values(loaded.alpha), Values(built.alpha));
}

TEST(MaskResource, TransparentRegionHasTheEmptyBox)
{
    const auto surface = AlphaSurface(3, 2, Bytes(6, 0));
    MaskResource mask("clear");
    EXPECT_EQ(mask.Build(surface.get(), 0, 0, 3, 2), 1);
    // With no pixel to enclose, the box is a single cell at (-1, -1), outside the picture. Code
    // that needs to know whether a mask is empty must look at count, not at the width.
    EXPECT_EQ(mask.left, -1);
    EXPECT_EQ(mask.top, -1);
    EXPECT_EQ(mask.width, 1);
    EXPECT_EQ(mask.height, 1);
    EXPECT_EQ(mask.count, 0);
    // The alpha bytes are kept even when all of them are 0.
    EXPECT_EQ(mask.alpha.count, 6);

    // Building again without a surface returns 0 and drops what the earlier build had stored.
    EXPECT_EQ(mask.Build(nullptr, 0, 0, 3, 2), 0);
    EXPECT_EQ(mask.alpha.count, 0);
    EXPECT_EQ(mask.points.count, 0);
}

// An 8 x 8 mask, centre (4, 4), whose top-right quarter is solid; drawn at (100, 100).
void MakeQuarterMask(MaskResource& mask)
{
    // Appends 64 bytes row by row, so the mask passed in must still be empty.
    for (std::int32_t row = 0; row < 8; ++row)
        for (std::int32_t column = 0; column < 8; ++column)
            mask.alpha.PushBack(row < 4 && column >= 4 ? 255 : 0);
    // The box spans the whole picture although only a quarter is solid, so misses in the clear
    // part are decided by alpha and not by the box.
    mask.left = 0;
    mask.top = 0;
    mask.width = 8;
    mask.height = 8;
    mask.rowWidth = 8;
    mask.halfWidth = 4;
    mask.halfHeight = 4;
    mask.count = 16;
}

// The point's offset from the hot spot is turned back, unscaled and mirrored, then added to the
// centre (4, 4). Point (102, 98) has offset (2, -2) and reads pixel (6, 2), which is solid. At
// scale 2, (106, 94) becomes (3, -3) and reads (7, 1); at scale 1 it falls outside the mask.
TEST(MaskResource, HitTestExTurnsScalesAndMirrorsThePoint)
{
    MaskResource mask("quarter");
    MakeQuarterMask(mask);
    // A quarter turn makes offset (x, y) read mask offset (-y, x): the top left point (-2, -2)
    // reads (2, -2), in the solid quarter.
    const float quarterTurn = std::numbers::pi_v<float> / 2;
    struct Case {
        const char* what;
        float px, py, scaleX, scaleY, angle;
        bool mirror;
        bool hit;
    } cases[] = {
        {"top right", 102, 98, 1, 1, 0, false, true},
        {"top left", 98, 98, 1, 1, 0, false, false},
        {"scale 0", 102, 98, 0, 1, 0, false, false},
        {"vertical scale 0", 102, 98, 1, 0, 0, false, false},
        {"negative scale", 102, 98, -1, 1, 0, false, false},
        {"scaled up twice", 106, 94, 2, 2, 0, false, true},
        {"scaled, outside", 106, 94, 1, 1, 0, false, false},
        {"mirrored top left", 98, 98, 1, 1, 0, true, true},
        {"mirrored top right", 102, 98, 1, 1, 0, true, false},
        {"quarter turn: top left shows the solid part", 98, 98, 1, 1, quarterTurn, false, true},
        {"quarter turn: top right turns away", 102, 98, 1, 1, quarterTurn, false, false},
        {"half turn: bottom left", 98, 102, 1, 1, 2 * quarterTurn, false, true},
        {"past the right edge", 104, 98, 1, 1, 0, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mask.HitTestEx(c.px, c.py, 100, 100, c.scaleX, c.scaleY, c.angle, c.mirror, 64), c.hit) << c.what;
}

// An 8 x 8 mask whose pixel (column, row) holds row x 8 + column + 1; the box leaves out
// columns 0 and 7.
void MakeCountingMask(MaskResource& mask)
{
    // Keeps the size, row width and centre of the quarter mask and replaces only its bytes and the
    // box's columns.
    MakeQuarterMask(mask);
    // Values start at 1, so a result of 0 cannot be mistaken for a pixel's own alpha.
    for (std::int32_t i = 0; i < 64; ++i)
        mask.alpha[i] = static_cast<std::uint8_t>(i + 1);
    mask.left = 1;
    mask.width = 6;
}

TEST(MaskResource, GetAlphaAtReadsThePixelUnderThePoint)
{
    MaskResource mask("counting");
    MakeCountingMask(mask);
    const float quarterTurn = std::numbers::pi_v<float> / 2;
    struct Case {
        const char* what;
        float px, py, scaleX, scaleY, angle;
        bool mirror;
        std::int32_t alpha;
    } cases[] = {
        {"hot spot: pixel (4, 4)", 100, 100, 1, 1, 0, false, 37},
        {"two to the right: pixel (6, 4)", 102, 100, 1, 1, 0, false, 39},
        {"mirrored: pixel (2, 4)", 102, 100, 1, 1, 0, true, 35},
        {"scaled twice: pixel (5, 4)", 102, 100, 2, 2, 0, false, 38},
        {"quarter turn: below is left, pixel (1, 4)", 100.5f, 102.5f, 1, 1, quarterTurn, false, 34},
        {"column 0 lies outside the box", 96, 100, 1, 1, 0, false, 0},
        {"column 7 lies outside the box", 103, 100, 1, 1, 0, false, 0},
        {"scale 0", 100, 100, 0, 1, 0, false, 0},
        {"negative vertical scale", 100, 100, 1, -1, 0, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mask.GetAlphaAt(c.px, c.py, 100, 100, c.scaleX, c.scaleY, c.angle, c.mirror), c.alpha) << c.what;

    // A box reaching past the alpha bytes reads -1 there; an empty mask reads 0.
    mask.height = 9;
    // y 104.5 is row 8, which the enlarged box now admits, but its byte would be index 8 x 8 + 4 =
    // 68 of only 64.
    EXPECT_EQ(mask.GetAlphaAt(100, 104.5f, 100, 100, 1, 1, 0, false), -1);
    EXPECT_EQ(MaskResource("empty").GetAlphaAt(100, 100, 100, 100, 1, 1, 0, false), 0);
}

TEST(MaskResource, HitTestStaysInsideTheBox)
{
    // Solid everywhere, but the box is columns 2-5 and rows 1-6.
    MaskResource mask("box");
    MakeQuarterMask(mask);
    // With all 64 bytes solid, a miss can come only from the box.
    std::memset(mask.alpha.data, 255, 64);
    mask.left = 2;
    mask.top = 1;
    mask.width = 4;
    mask.height = 6;
    struct Case {
        float x, y; // in mask pixels
        bool hit;
    } cases[] = {
        {2, 1, true}, {5.99f, 6.99f, true}, {1.99f, 3, false}, {6, 3, false}, {3, 0.99f, false}, {3, 7, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mask.HitTest(100 + c.x - 4, 100 + c.y - 4, 100, 100, 1, 0), c.hit) << c.x << ", " << c.y;
}

TEST(MaskResource, HitTestNeedsAlphaOf64)
{
    const auto surface = AlphaSurface(2, 2, {63, 64, 0, 0});
    MaskResource mask("threshold");
    mask.Build(surface.get(), 0, 0, 2, 2);
    EXPECT_FALSE(mask.HitTest(99.5f, 99.5f, 100, 100, 1, 0)); // pixel (0, 0): 63
    EXPECT_TRUE(mask.HitTest(100.5f, 99.5f, 100, 100, 1, 0)); // pixel (1, 0): 64
    // The same pixel of 63 that HitTest refused: HitTestEx takes its threshold from the caller,
    // while HitTest works with 64.
    EXPECT_TRUE(mask.HitTestEx(99.5f, 99.5f, 100, 100, 1, 1, 0, false, 63));
    EXPECT_FALSE(MaskResource("empty").HitTest(100, 100, 100, 100, 1, 0));
}

TEST(MaskResource, CollectPixelsListsAlphaAtLeastTheThreshold)
{
    const auto surface = AlphaSurface(3, 2, {0, 10, 11, 200, 9, 10});
    MaskResource mask("collect");
    mask.Build(surface.get(), 0, 0, 3, 2);
    MemPodPool<std::int32_t> pixels;
    // A leftover entry that must be gone afterwards: the list is replaced, not extended.
    pixels.PushBack(99);
    // The result is 3 although four indices are listed, so callers must not take it for the number
    // of pixels.
    EXPECT_EQ(mask.CollectPixels(10, pixels), 3);
    // Indices run row by row over the 3-wide region, so 5 is pixel (2, 1). An alpha of exactly 10
    // is included.
    EXPECT_EQ(Values(pixels), (std::vector<std::int32_t>{1, 2, 3, 5}));
}

TEST(MaskResource, DamagedFilesLeaveTheMaskEmpty)
{
    const auto surface = AlphaSurface(4, 4, Bytes(16, 255));
    MaskResource good("good");
    good.Build(surface.get(), 0, 0, 4, 4);
    const Bytes bytes = SerialiseMask(good);
    // The header before the point count is eight 4-byte words. The points follow their count at 4
    // bytes each, then come the alpha count and the alpha bytes.
    const std::size_t pointCountAt = 32;
    const std::size_t alphaCountAt = pointCountAt + 4 + 4 * static_cast<std::size_t>(good.points.count);

    // Returns a copy of the good file with one word replaced, so the cases do not affect each
    // other.
    auto withWord = [&](std::size_t offset, std::uint32_t word) {
        Bytes damaged = bytes;
        std::memcpy(damaged.data() + offset, &word, 4);
        return damaged;
    };
    // Allocations allowed: none before the points are read, one for them after.
    struct Case {
        const char* what;
        Bytes file;
        // An upper limit. A count is checked against the bytes left before memory is reserved for
        // it, so a bad point count allows none and a bad alpha count only the one for the points.
        // The box and centre are checked after both arrays are read, hence 2.
        long allocations;
    } cases[] = {
        {"no bytes", {}, 0},
        {"header cut short", Bytes(bytes.begin(), bytes.begin() + 20), 0},
        {"point count past the end", withWord(pointCountAt, static_cast<std::uint32_t>(good.points.count) + 1000), 0},
        {"point count near 2^32", withWord(pointCountAt, 0xFFFFFFF0u), 0},
        {"alpha count past the end", withWord(alphaCountAt, 17), 1},
        {"alpha count near 2^32", withWord(alphaCountAt, 0xFFFFFFFFu), 1},
        {"alpha cut short", Bytes(bytes.begin(), bytes.end() - 1), 1},
        {"no alpha count", Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(alphaCountAt)), 1},
        // The box and the centre must lie on the alpha rows (4 x 4 here).
        {"box left near 2^31", withWord(0, 0x7FFFFFF0u), 2},
        {"box past the row", withWord(8, 5), 2},
        {"box below the last row", withWord(12, 5), 2},
        {"negative box width", withWord(8, 0xFFFFFFFFu), 2},
        {"centre below the rows", withWord(20, std::bit_cast<std::uint32_t>(1e30f)), 2},
        {"centre not a number", withWord(16, 0x7FC00000u), 2},
        {"no row width", withWord(24, 0), 2},
    };
    auto expectEmpty = [](const MaskResource& mask, const char* what) {
        EXPECT_EQ(mask.alpha.count, 0) << what;
        EXPECT_EQ(mask.points.count, 0) << what;
        EXPECT_EQ(mask.count, 0) << what;
        EXPECT_EQ(mask.width, 0) << what;
        // At threshold 0 any pixel inside the box would count as hit, so a miss shows that nothing
        // is left to test.
        EXPECT_FALSE(mask.HitTestEx(100, 100, 100, 100, 1, 1, 0, false, 0)) << what;
    };
    for (const Case& c : cases) {
        MaskResource fresh("fresh");
        Bytes file = c.file;
        MemoryStream stream(file.data(), static_cast<std::int32_t>(file.size()), streamReadable);
        {
            // Starts after the file copy and the stream exist, so that their own allocations are
            // not counted.
            const ScopedAllocationHook hook;
            fresh.Load(&stream);
            EXPECT_LE(hook.Calls(), c.allocations) << c.what;
        }
        expectEmpty(fresh, c.what);

        // A mask that already holds good data must be emptied by a failed load, not left with the
        // old contents or a mixture.
        MaskResource used("used");
        LoadBytes(used, bytes);
        // Also shows that the undamaged file does load, so the failures below come from the
        // damage.
        ASSERT_EQ(used.alpha.count, 16);
        LoadBytes(used, c.file);
        expectEmpty(used, c.what);
    }
}

} // namespace
