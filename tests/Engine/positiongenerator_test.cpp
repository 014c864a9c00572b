/*
 * Checks the random points drawn from ellipses, spheres, rectangles, pixel lists, paths and the
 * opaque pixels of a surface. A test configures a generator, draws many points and holds each one
 * to a rule for the shape, or gathers them in a set to see that exactly the expected pixels turn
 * up. The fixture fixes the seed before a test builds its generators, so runs repeat and two
 * generators can be compared draw by draw. Such comparisons hold only while both have drawn
 * equally often. The later tests use this to check the pixel cache and copying.
 */
#include "Engine/particleseeds.h"
#include "Engine/positiongenerator.h"
#include "Strevan/Common/mathutil.h"

#include "support/alphasurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <tuple>
#include <utility>

namespace {

// Enough draws for the set comparisons, which need each listed pixel to turn up at least once.
constexpr int samples = 400;

// Calls check on many generated points.
void ForPoints(PositionGenerator& generator, const std::function<void(float, float, float)>& check)
{
    for (int i = 0; i < samples; ++i) {
        float x, y, z;
        generator.Generate(x, y, z);
        // Covers the coordinates a check ignores. A failed assertion leaves this function only;
        // the calling test goes on.
        ASSERT_TRUE(std::isfinite(x) && std::isfinite(y) && std::isfinite(z));
        check(x, y, z);
    }
}

class PositionGeneratorTest : public ::testing::Test {
protected:
    // Runs before the test body, so the generators built there start from the fixed seed.
    PositionGeneratorTest() { ParticleSeedHook::Fix(1234); }
};

TEST_F(PositionGeneratorTest, DefaultIsTheFilledEllipseInItsBox)
{
    PositionGenerator generator;
    float farthest = 0;
    ForPoints(generator, [&](float x, float y, float z) {
        // The default box is 400 x 400 with its corner at the origin, hence the centre (200, 200).
        // The extra 0.01 below is for rounding.
        const float r = std::hypot(x - 200, y - 200);
        EXPECT_LE(r, 200.01f);
        farthest = std::max(farthest, r);
        EXPECT_EQ(z, 0);
    });
    EXPECT_GT(farthest, 150) << "the inside is filled, not a point";
}

TEST_F(PositionGeneratorTest, OutlinesLieOnTheirShape)
{
    // distanceFromShape gives 0 on the outline. For ellipses it is relative to the half axes, not
    // in pixels: at (200, 50) on the wide one it is hypot(1, 0) - 1 = 0.
    struct Case {
        const char* name;
        std::function<void(PositionGenerator&)> configure;
        std::function<float(float, float, float)> distanceFromShape;
    };
    const Case cases[] = {
        {"wide ellipse", [](PositionGenerator& g) { g.SetEllipse(200, 100, false); },
         [](float x, float y, float) { return std::hypot((x - 100) / 100, (y - 50) / 50) - 1; }},
        {"tall ellipse turns a quarter", [](PositionGenerator& g) { g.SetEllipse(100, 200, false); },
         [](float x, float y, float) { return std::hypot((x - 50) / 50, (y - 100) / 100) - 1; }},
        {"sphere at scale 2",
         [](PositionGenerator& g) {
             g.SetSphere(10, false);
             g.SetScale(2);
         },
         [](float x, float y, float z) { return std::sqrt(x * x + y * y + z * z) - 20; }},
        {"rectangle outline",
         [](PositionGenerator& g) { g.SetRectangle(100, 50, false); },
         [](float x, float y, float) {
             // Inside, the distance to the nearest side; outside, a flat 1, which can never pass
             // the tolerance of 1e-3.
             const bool inside = x >= 0 && x <= 100 && y >= 0 && y <= 50;
             return inside ? std::min({x, 100 - x, y, 50 - y}) : 1.0f;
         }},
        {"rectangle outline pulled in by scale",
         [](PositionGenerator& g) {
             g.SetRectangle(100, 50, false);
             g.SetScale(0.5f);
         },
         [](float x, float y, float) {
             // Scale works about the rectangle's centre (50, 25): half of 100 x 50 leaves 25 to 75
             // across and 12.5 to 37.5 down.
             const bool inside = x >= 25 && x <= 75 && y >= 12.5f && y <= 37.5f;
             return inside ? std::min({x - 25, 75 - x, y - 12.5f, 37.5f - y}) : 1.0f;
         }},
    };
    for (const Case& c : cases) {
        PositionGenerator generator;
        c.configure(generator);
        ForPoints(generator, [&](float x, float y, float z) {
            EXPECT_NEAR(c.distanceFromShape(x, y, z), 0, 1e-3f) << c.name << " at " << x << ", " << y;
        });
    }
}

TEST_F(PositionGeneratorTest, FilledShapesAndDepthRange)
{
    PositionGenerator generator;
    generator.SetRectangle(30, 20, true);
    const Vector2 depth{-5, 5};
    generator.SetDepthRange(&depth);
    bool inner = false;
    ForPoints(generator, [&](float x, float y, float z) {
        EXPECT_TRUE(x >= 0 && x <= 30 && y >= 0 && y <= 20) << x << ", " << y;
        EXPECT_TRUE(z >= -5 && z <= 5) << z;
        // One point more than a unit from all sides is enough to tell a filled rectangle from its
        // outline.
        inner = inner || (x > 1 && x < 29 && y > 1 && y < 19);
    });
    EXPECT_TRUE(inner);

    // The depth range set above must not push points out of the sphere: one at z = 10 moved by 5
    // would lie at 15.
    generator.SetSphere(10, true);
    ForPoints(generator, [](float x, float y, float z) { EXPECT_LE(std::sqrt(x * x + y * y + z * z), 10.001f); });
}

TEST_F(PositionGeneratorTest, FlatEllipsesGiveTheirAxisNotNaN)
{
    PositionGenerator generator;
    // A zero axis would turn a division by it into NaN, which the finite check in ForPoints
    // catches.
    generator.SetEllipse(0, 0, true);
    ForPoints(generator, [](float x, float y, float) {
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
    });
    generator.SetEllipse(100, 0, false);
    ForPoints(generator, [](float, float y, float) { EXPECT_EQ(y, 0); });
}

TEST_F(PositionGeneratorTest, PixelListDrawsListedPixels)
{
    PositionGenerator generator;
    // With rows of 4, index 5 is (1, 1), 6 is (2, 1) and 13 is (1, 3). The width and height are
    // the largest column and row, 2 and 3, not counts.
    const std::int32_t indices[] = {5, 6, 13};
    generator.SetPixelList(indices, 3, 4);
    EXPECT_EQ(generator.width, 2);
    EXPECT_EQ(generator.height, 3);
    generator.SetScale(2);
    std::set<std::pair<float, float>> seen;
    ForPoints(generator, [&](float x, float y, float) { seen.insert({x, y}); });
    // Here scale multiplies from the origin, not about a centre: (1, 3) becomes (2, 6).
    EXPECT_EQ(seen, (std::set<std::pair<float, float>>{{2, 2}, {4, 2}, {2, 6}}));

    generator.SetPixelList(indices, 0, 4);
    EXPECT_EQ(generator.width, 0);
    ForPoints(generator, [](float x, float y, float) { EXPECT_EQ(x + y, 0); });
}

TEST_F(PositionGeneratorTest, RotationThenCentre)
{
    PositionGenerator generator;
    const std::int32_t one[] = {1};
    generator.SetPixelList(one, 1, 4); // the point (1, 0)
    // A quarter turn takes (1, 0) to (0, -1), and the centre then moves it to (5, 4). Adding the
    // centre first would swing the point around the origin, to (5, -6).
    generator.rotation = pi / 2;
    generator.SetCenter(5, 5, 7);
    float x, y, z;
    generator.Generate(x, y, z);
    EXPECT_NEAR(x, 5, 1e-6f);
    EXPECT_NEAR(y, 4, 1e-6f);
    EXPECT_EQ(z, 7);

    // No shape has this number, so the point stays at the origin and ends up on the centre.
    generator.shape = 9;
    generator.Generate(x, y, z);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 5);
}

TEST_F(PositionGeneratorTest, PathBandAroundThePath)
{
    PositionGenerator generator;
    Path empty;
    generator.SetPath(&empty, 1, 1);
    EXPECT_EQ(generator.shape, PositionGenerator::shapeEllipse) << "an empty path changes nothing";

    Path path;
    path.AddPoint2(0, 0);
    path.AddPoint2(100, 0);
    generator.SetPath(&path, 0, 5);
    path.Clear(); // the generator has its own copy
    EXPECT_EQ(generator.shape, PositionGenerator::shapePath);
    EXPECT_EQ(generator.height, 10);
    ForPoints(generator, [](float x, float y, float) {
        EXPECT_TRUE(x >= 0 && x <= 100) << x;
        EXPECT_TRUE(y >= -5 && y <= 5) << y;
    });
}

// Opaque pixels at (1, 0), (3, 1) and (2, 2) of a 5 x 3 surface.
std::unique_ptr<Surface> DottedSurface()
{
    return AlphaSurface(5, 3, {0, 255, 0, 0,   0, //
                               0, 0,   0, 255, 0, //
                               0, 0,   255, 0, 0});
}

TEST_F(PositionGeneratorTest, SurfacePixelsLieOnOpaquePixelsOfTheRegion)
{
    auto surface = DottedSurface();
    PositionGenerator generator;
    generator.SetSurfacePixels(surface.get(), 1, 0, 3, 3, 0, 128);
    // A row takes 8 pixels in memory though the surface is 5 wide, so indices must step by the
    // pitch and not by the width.
    EXPECT_EQ(generator.rowWidth, 8) << "pitch / 4";
    EXPECT_EQ(generator.level, 128);
    EXPECT_EQ(generator.width, 3);
    std::set<std::pair<float, float>> seen;
    ForPoints(generator, [&](float x, float y, float) { seen.insert({x, y}); });
    // The region starts at x = 1, so the opaque pixel (3, 1) comes out as (2, 1).
    EXPECT_EQ(seen, (std::set<std::pair<float, float>>{{0, 0}, {2, 1}, {1, 2}})) << "relative to the region";
}

// Compares exactly, which needs both generators to have the same seed, the same pixels and equally
// many draws behind them.
void ExpectSameDraws(PositionGenerator& a, PositionGenerator& b)
{
    for (int i = 0; i < 50; ++i) {
        float pa[3], pb[3];
        a.Generate(pa[0], pa[1], pa[2]);
        b.Generate(pb[0], pb[1], pb[2]);
        ASSERT_TRUE(pa[0] == pb[0] && pa[1] == pb[1] && pa[2] == pb[2]) << i;
    }
}

TEST_F(PositionGeneratorTest, PixelCacheReadsAgainOnlyAfterAChange)
{
    // Each reads its own copy: a collection locks the surface, which counts as a change.
    auto surface = DottedSurface();
    auto copy = DottedSurface();
    PositionGenerator cached;
    PositionGenerator uncached;
    uncached.pixelCacheEnabled = false;
    // The stamp tells whether a call read the pixels.
    const auto readsPixels = [](PositionGenerator& g, Surface& read, std::int32_t x, float level) {
        // The generator's own lock moves the stamp too. A cache must therefore remember the stamp
        // as it stands after reading, or the repeated call would read again.
        const std::uint64_t before = read.changeStamp;
        g.SetSurfacePixels(&read, x, 0, 3, 3, 0, level);
        return read.changeStamp != before;
    };
    struct Step {
        const char* name;
        std::int32_t x;
        float level;
        bool lockFirst;
        bool cachedReads;
    };
    // Region, level and stamp each force a new read when they change. The steps run in order, each
    // building on the cache left by the one before.
    const Step steps[] = {
        {"first call", 1, 128, false, true},    {"same region", 1, 128, false, false},
        {"another region", 0, 128, false, true}, {"another level", 0, 200, false, true},
        {"same again", 0, 200, false, false},   {"after a lock", 0, 200, true, true},
    };
    for (const Step& s : steps) {
        // Both surfaces get the same change, or the two generators would list different pixels.
        if (s.lockFirst)
            for (Surface* changed : {surface.get(), copy.get()}) {
                changed->Lock()[3] = 255; // (0, 0) opaque now
                changed->Unlock();
            }
        EXPECT_EQ(readsPixels(cached, *surface, s.x, s.level), s.cachedReads) << s.name;
        EXPECT_TRUE(readsPixels(uncached, *copy, s.x, s.level)) << s.name;
        ExpectSameDraws(cached, uncached);
    }
    std::set<std::pair<float, float>> seen;
    // Comes after the last comparison, since these draws put cached ahead of uncached.
    ForPoints(cached, [&](float x, float y, float) { seen.insert({x, y}); });
    EXPECT_TRUE(seen.count({0, 0})) << "the pixel made opaque by the lock is drawn";

    cached.DropPixelCache();
    EXPECT_TRUE(readsPixels(cached, *surface, 0, 200)) << "a dropped cache reads again";
}

TEST_F(PositionGeneratorTest, CopyGeneratesTheOriginalsNextPoints)
{
    Path path;
    path.AddPoint2(0, 0);
    path.AddPoint2(50, 80);
    // With rows of 7, index 40 is (5, 5), as 5 x 7 + 5 = 40.
    const std::int32_t pixels[] = {3, 9, 14, 40};
    const Vector2 depth{-2, 3};
    const std::function<void(PositionGenerator&)> shapes[] = {
        [](PositionGenerator& g) { g.SetEllipse(30, 60, true); },
        [](PositionGenerator& g) { g.SetRectangle(20, 10, false); },
        [&](PositionGenerator& g) { g.SetPixelList(pixels, 4, 7); },
        [&](PositionGenerator& g) { g.SetPath(&path, 4, 2); },
    };
    for (const auto& shape : shapes) {
        PositionGenerator original;
        shape(original);
        original.SetScale(1.5f);
        original.rotation = 0.4f;
        original.SetCenter(100, 200, 5);
        original.SetDepthRange(&depth);
        float x, y, z;
        // Draws before copying, so that the copy must take over the random state midway. Starting
        // afresh from the fixed seed would repeat the first point instead of giving the eleventh.
        for (int i = 0; i < 10; ++i)
            original.Generate(x, y, z);
        PositionGenerator copy;
        copy.CopyFrom(original);
        for (int i = 0; i < 1000; ++i) {
            float cx, cy, cz;
            original.Generate(x, y, z);
            copy.Generate(cx, cy, cz);
            ASSERT_EQ(std::make_tuple(cx, cy, cz), std::make_tuple(x, y, z)) << "shape " << original.shape
                                                                           << ", point " << i;
        }
    }
}

TEST_F(PositionGeneratorTest, FixedSeedRepeatsTheDraws)
{
    PositionGenerator first;
    // Starts at the same seed as the first and does not continue its sequence.
    PositionGenerator second;
    for (int i = 0; i < 20; ++i) {
        float a[3], b[3];
        first.Generate(a[0], a[1], a[2]);
        second.Generate(b[0], b[1], b[2]);
        ASSERT_EQ(a[0], b[0]);
        ASSERT_EQ(a[1], b[1]);
    }
}

} // namespace
