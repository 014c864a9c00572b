/*
 * Drives a textured grid whose points are pushed about by waves, and checks its state as well as
 * what it draws. A test builds the grid through Load, Setup or SetupAuto, plays frames through the
 * driver, then reads the grid's points directly or the draws and vertices those frames left
 * behind. The expected numbers are worked out again here from the phases, rates and clock the
 * effect holds, so tests with random waves need no fixed seed. The closing tests play longer
 * stretches against recorded courses, where the course has to be hooked to the driver before the
 * first frame and checked after the last.
 */
#include "Game/effects/distortion.h"

#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Common/xmlnode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// GoogleTest builds a new fixture for each test, so no grid passes from one test to the next.
// Within a test the one effect is set up again and again, which also checks that a new setup
// replaces what the last one left.
class DistortionTest : public EffectFixture {
protected:
    static constexpr std::int32_t triangleStrip = 5;

    Distortion distortion;
    EffectDriver driver{shader};
    TextureGrid* picture = nullptr;

    // The size matters to the tests: with no width or height given, Load takes the picture's 512 x
    // 512, which makes 16 x 16 cells of 32, and expected texture coordinates are pixels over 512.
    void SetUp() override { picture = AddGrid("test.pool", 512, 512); }

    void Load(const std::u16string& attributes)
    {
        const std::u16string text = u"<Distortion " + attributes + u"/>";
        // The text is a named local declared before the document, so the characters behind the
        // pointer outlive the document: locals are destroyed in reverse order.
        XmlDocument document(text.c_str());
        distortion.Load(document.GetRoot());
    }

    // With the corner at 0, 0 the last two numbers mean the same whether read as a size or as the
    // right and bottom edges.
    FRect Rect(float width, float height)
    {
        FRect rect;
        rect.Set(0, 0, width, height);
        return rect;
    }

    // Points sit on the corners of cells, so a row holds one more than there are columns and rows
    // follow one another: with 4 columns, row 2, column 2 is index 12. Nothing checks the range,
    // so the grid must be set up and both indices must lie within 0 to rows and 0 to columns.
    const DistortionItem& Point(std::int32_t row, std::int32_t column)
    {
        return distortion.points[row * (distortion.columns + 1) + column];
    }

    // Draws of whole grid rows.
    std::int32_t StripDraws()
    {
        // A strip of n vertices makes n - 2 triangles, so a row of 2 (columns + 1) vertices counts
        // 2 columns primitives, 8 for 4 columns. A plain quad counts 2 and is told apart as long
        // as the grid has more than one column.
        return static_cast<std::int32_t>(std::count_if(driver.draws.begin(), driver.draws.end(), [this](const auto& d) {
            return d.primitiveType == triangleStrip && d.primitiveCount == 2 * distortion.columns;
        }));
    }
};

TEST_F(DistortionTest, LoadChoosesTheGridFromTheAttributes)
{
    // The numbers after running are compared only for a case that runs; in a stopped one they are
    // fillers.
    struct Case {
        const char16_t* attributes;
        bool running;
        std::int32_t type, columns, rows;
        float cellWidth;
    };
    // Cells are counted by rounding down and then stretched to fill the size: 300 over 32 gives 9
    // columns of 33.3. Type names match by exact case, so "Waterfall" falls back to water. At the
    // limits, 8191 columns take 16384 vertices a strip, so one row fills a buffer and 4 rows fill
    // all four; 16384 rows of one column take 4 vertices each, 65536 in all. At 3000 columns a
    // strip takes 6002, two fit a buffer, and only 8 rows would fit.
    const Case cases[] = {
        {u"texture=\"test.pool\"", true, Distortion::typeWater, 16, 16, 32},
        {u"texture=\"test.pool\" width=\"300\"", true, Distortion::typeWater, 9, 16, 300.0f / 9},
        {u"texture=\"test.pool\" width=\"200\" height=\"200\" type=\"curtain\"", true, Distortion::typeCurtain, 12, 3,
         200.0f / 12},
        {u"texture=\"test.pool\" width=\"96\" type=\"curtain_horizontal\"", true, Distortion::typeCurtainHorizontal, 3, 16,
         32},
        {u"texture=\"test.pool\" type=\"Waterfall\"", true, Distortion::typeWater, 16, 16, 32},
        {u"texture=\"test.pool\" type=\"waterfall\"", true, Distortion::typeWaterfall, 16, 16, 32},
        {u"texture=\"test.pool\" gridSize=\"64\"", true, Distortion::typeWater, 8, 8, 64},
        // A cell size of nothing takes the default instead of dividing by it.
        {u"texture=\"test.pool\" gridSize=\"0\" width=\"100\" height=\"100\"", true, Distortion::typeWater, 6, 6,
         100.0f / 6},
        {u"texture=\"test.pool\" gridSize=\"-5\" width=\"100\" height=\"100\"", true, Distortion::typeWater, 6, 6,
         100.0f / 6},
        // Too narrow for one cell: stays stopped, as Setup does.
        {u"texture=\"test.pool\" width=\"10\"", false, 0, 0, 0, 0},
        // The grid must fit the shared vertex space, 4 buffers of 16384 vertices, as strips
        // of 2 (columns + 1) vertices a row that never split between buffers.
        {u"texture=\"test.pool\" gridSize=\"1\" width=\"8191\" height=\"4\"", true, Distortion::typeWater, 8191, 4, 1},
        {u"texture=\"test.pool\" gridSize=\"1\" width=\"8192\" height=\"1\"", false, 0, 0, 0, 0},
        {u"texture=\"test.pool\" gridSize=\"1\" width=\"1\" height=\"16384\"", true, Distortion::typeWater, 1, 16384, 1},
        {u"texture=\"test.pool\" gridSize=\"1\" width=\"1\" height=\"16385\"", false, 0, 0, 0, 0},
        {u"texture=\"test.pool\" gridSize=\"1\" width=\"3000\" height=\"3000\"", false, 0, 0, 0, 0},
        {u"texture=\"test.pool\" gridSize=\"0.001\" width=\"100000\" height=\"100000\"", false, 0, 0, 0, 0},
        {u"texture=\"test.pool\" width=\"1e30\"", false, 0, 0, 0, 0},
        {u"texture=\"test.pool\" width=\"nan\"", false, 0, 0, 0, 0},
        {u"texture=\"test.pool\" height=\"inf\" type=\"curtain\"", false, 0, 0, 0, 0},
        {u"texture=\"nowhere\"", false, 0, 0, 0, 0},
        {u"", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attributes, c.attributes + std::char_traits<char16_t>::length(c.attributes)));
        // Stops the last case's grid first, so that IsActive can be true afterwards only through
        // this Load.
        distortion.Stop();
        Load(c.attributes);
        ASSERT_EQ(distortion.IsActive(), c.running);
        if (!c.running)
            continue;
        EXPECT_EQ(distortion.type, c.type);
        EXPECT_EQ(distortion.columns, c.columns);
        EXPECT_EQ(distortion.rows, c.rows);
        EXPECT_FLOAT_EQ(distortion.cellWidth, c.cellWidth);
        EXPECT_EQ(distortion.points.count, (c.columns + 1) * (c.rows + 1));
    }
}

TEST_F(DistortionTest, LoadReadsTheLookAndTheWaveSpeeds)
{
    // The target scales are target size over source size: 512 / 256 = 2 across and 64 / 128 = 0.5
    // down. The wave speeds are the type's own multiples of pi times speed; for water 0.7 and 4
    // are the lowest and highest, doubled here.
    Load(u"texture=\"test.pool\" x=\"10\" y=\"20\" speed=\"2\" scale=\"3\" scaleY=\"4\" shimmer=\"0.5\" fade=\"0.25\" "
         u"blend=\"dodge\" width=\"256\" height=\"128\" targetWidth=\"512\" targetHeight=\"64\"");
    ASSERT_TRUE(distortion.IsActive());
    EXPECT_EQ(distortion.position.x, 10);
    EXPECT_EQ(distortion.position.y, 20);
    EXPECT_EQ(distortion.displacementScaleX, 3);
    EXPECT_EQ(distortion.displacementScaleY, 4);
    EXPECT_EQ(distortion.shimmer, 0.5f);
    EXPECT_EQ(distortion.fade, 0.25f);
    EXPECT_EQ(distortion.blend, Distortion::dodgeBlend);
    EXPECT_FLOAT_EQ(distortion.targetScaleX, 2);
    EXPECT_FLOAT_EQ(distortion.targetScaleY, 0.5f);
    EXPECT_FLOAT_EQ(distortion.waveSpeeds[0], 2 * 0.7f * pi);
    EXPECT_FLOAT_EQ(distortion.waveSpeeds[3], 2 * 4 * pi);
    // Each point draws its own two rates at random, so only their ranges can be checked; the small
    // slack allows for rounding at the ends.
    for (std::int32_t i = 0; i < distortion.points.count; ++i) {
        EXPECT_GE(distortion.points[i].rateA, 2 * 0.7f * pi - 1e-5f);
        EXPECT_LE(distortion.points[i].rateA, 2 * pi + 1e-5f);
        EXPECT_GE(distortion.points[i].rateB, 2 * 2 * pi - 1e-5f);
        EXPECT_LE(distortion.points[i].rateB, 2 * 4 * pi + 1e-5f);
    }

    // Loads over the running effect without stopping it: the blend, left out this time, must go
    // back to the default and not stay at dodge. At speed 0.5 the waterfall's multiples of 2 and
    // 4.2 give pi and 2.1 pi.
    Load(u"texture=\"test.pool\" type=\"waterfall\" speed=\"0.5\"");
    EXPECT_FLOAT_EQ(distortion.waveSpeeds[0], pi);
    EXPECT_FLOAT_EQ(distortion.waveSpeeds[1], 2.1f * pi);
    EXPECT_EQ(distortion.blend, Distortion::defaultBlend);
}

// Every turn of a point's two waves past 4 pi takes 4 pi off and draws that wave's next
// rate from its range, which the speed scales: rate A from the first two wave speeds, rate B
// from the last two (a curtain's B wave runs slower and faster with its swell). Played
// until every point has turned each wave at least twice, each frame checked.
TEST_F(DistortionTest, EveryTurnOfAWaveDrawsItsNextRateFromItsRange)
{
    struct Case {
        const char* what;
        std::function<void()> setUp;
        float speeds[4]; // rate A from the first two, rate B from the last two, radians a second
        float seconds;   // two turns of the slowest A wave, 4 pi at its lowest rate, with a start of up to 2 pi
    };
    // Two turns are 8 pi, so 0.7 pi a second needs 11.4 s, 0.14 pi needs 57.1 s and pi needs 8 s.
    // The curtain comes after the case at speed 0.5 yet expects full speeds, so Setup must also
    // set the speeds anew.
    const Case cases[] = {
        {"water", [&] { distortion.Setup(picture, Rect(64, 64), Distortion::typeWater, 4, 4); },
         {0.7f * pi, pi, 2 * pi, 4 * pi}, 12},
        {"the courtyard's membrane, at speed 0.2",
         [&] {
             distortion.SetupAuto(picture, Rect(32, 32), Distortion::typeWater);
             distortion.SetSpeed(0.2f);
         },
         {0.14f * pi, 0.2f * pi, 0.4f * pi, 0.8f * pi}, 58},
        {"a waterfall at speed 0.5",
         [&] { Load(u"texture=\"test.pool\" type=\"waterfall\" speed=\"0.5\" width=\"64\" height=\"64\""); },
         {pi, 2.1f * pi, 1.25f * pi, 3 * pi}, 8},
        {"a curtain", [&] { distortion.Setup(picture, Rect(64, 64), Distortion::typeCurtain, 2, 3); },
         {0.7f * pi, pi, 2 * pi, 4 * pi}, 12},
    };
    // The fastest wave, 4 pi a second, moves 0.2 pi in such a frame, far less than a turn, so a
    // wave can turn at most once a frame and one subtraction is enough below.
    constexpr float frame = 0.05f;
    constexpr float turn = 4 * pi;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        ASSERT_TRUE(distortion.IsActive());
        const auto inRange = [](float rate, float low, float high) { return rate >= low - 1e-5f && rate <= high + 1e-5f; };
        std::vector<DistortionItem> before(distortion.points.count);
        std::vector<std::int32_t> turnsA(before.size()), turnsB(before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            before[i] = distortion.points[static_cast<std::int32_t>(i)];
            ASSERT_TRUE(inRange(before[i].rateA, c.speeds[0], c.speeds[1])) << before[i].rateA;
            ASSERT_TRUE(inRange(before[i].rateB, c.speeds[2], c.speeds[3])) << before[i].rateB;
        }
        for (float played = 0; played < c.seconds; played += frame) {
            driver.Frame({&distortion}, {}, frame);
            // The clock is read after the frame, so the swell is that of the time the frame ended
            // at. It runs between 0.6 and 1, so flow falls to 0.36 at the least; the slowest B
            // wave then makes 0.72 pi a second, still quicker than the slowest A wave that sets
            // the playing time.
            float flow = 1;
            if (distortion.type == Distortion::typeCurtain) {
                const float swell = 0.8f + 0.2f * std::cos(0.2f * pi * distortion.time);
                flow = swell * swell;
            }
            for (std::size_t i = 0; i < before.size(); ++i) {
                const DistortionItem& point = distortion.points[static_cast<std::int32_t>(i)];
                // The whole step uses the rate held before the frame; a rate drawn at a turn
                // counts only from the next frame. What lies past 4 pi is carried over: 12.7
                // becomes about 0.13, not 0.
                const float a = before[i].phaseA + before[i].rateA * frame;
                const float b = before[i].phaseB + before[i].rateB * flow * frame;
                ASSERT_NEAR(point.phaseA, a > turn ? a - turn : a, 1e-3f) << "point " << i;
                ASSERT_NEAR(point.phaseB, b > turn ? b - turn : b, 1e-3f) << "point " << i;
                if (a > turn) {
                    ++turnsA[i];
                    ASSERT_TRUE(inRange(point.rateA, c.speeds[0], c.speeds[1])) << point.rateA;
                } else {
                    ASSERT_EQ(point.rateA, before[i].rateA) << "point " << i;
                }
                if (b > turn) {
                    ++turnsB[i];
                    ASSERT_TRUE(inRange(point.rateB, c.speeds[2], c.speeds[3])) << point.rateB;
                } else {
                    ASSERT_EQ(point.rateB, before[i].rateB) << "point " << i;
                }
                // Taking the effect's own phase as the next start keeps rounding errors from
                // adding up over hundreds of frames.
                before[i] = point;
            }
        }
        // Without this count a grid whose waves never turned would pass, since the checks on a
        // newly drawn rate run only at a turn.
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_GE(turnsA[i], 2) << "point " << i;
            EXPECT_GE(turnsB[i], 2) << "point " << i;
        }
    }
}

TEST_F(DistortionTest, SetUpsTakeTheirCellSizesOrStayStopped)
{
    distortion.SetupAuto(picture, Rect(128, 256), Distortion::typeWater);
    ASSERT_TRUE(distortion.IsActive());
    EXPECT_EQ(distortion.columns, 8);
    EXPECT_EQ(distortion.rows, 16);
    EXPECT_EQ(distortion.points.count, 9 * 17);
    EXPECT_EQ(distortion.cellWidth, 16);

    // Cells here are 50 pixels, 6 to a side, where the smaller rectangle above took cells of 16.
    distortion.SetupAuto(picture, Rect(300, 300), Distortion::typeWater);
    EXPECT_EQ(distortion.columns, 6);
    EXPECT_EQ(distortion.cellHeight, 50);
    distortion.SetupAuto(picture, Rect(300, 90), Distortion::typeCurtain);
    EXPECT_EQ(distortion.rows, 3);

    // The grid from the line before is still running, so a missing picture has to stop it, not
    // merely fail to start it.
    distortion.Setup(nullptr, Rect(64, 64), Distortion::typeWater, 4, 4);
    EXPECT_FALSE(distortion.IsActive());
    distortion.Setup(picture, Rect(64, 64), Distortion::typeWater, 0, 4);
    EXPECT_FALSE(distortion.IsActive());
}

TEST_F(DistortionTest, ACurtainHangsStillAtTheRailAndSwaysWithItsTopFromTheFifthRow)
{
    distortion.Setup(picture, Rect(64, 256), Distortion::typeCurtain, 2, 8);
    distortion.SetSpeedFactor(10);
    bool swayed = false;
    for (int frame = 0; frame < 120; ++frame) {
        driver.Frame({&distortion});
        for (std::int32_t column = 0; column <= 2; ++column) {
            const DistortionItem& top = Point(0, column);
            EXPECT_EQ(top.dx, 0);
            // The top point never moves, yet it carries the phases and amplitude from which the
            // fifth row and those below take their sway. Rows between may reach at most that far,
            // which row 2 stands for.
            const float sway = std::cos(top.phaseC + top.phaseA) * top.amplitude;
            for (std::int32_t row = 4; row <= 8; ++row)
                EXPECT_NEAR(Point(row, column).dx, sway, 1e-4f);
            EXPECT_LE(std::fabs(Point(2, column).dx), std::fabs(sway) + 1e-4f);
            swayed = swayed || std::fabs(sway) > 1;
        }
    }
    // A curtain that never moved would meet every check above, so at least one sway must pass a
    // pixel.
    EXPECT_TRUE(swayed);
}

TEST_F(DistortionTest, ShimmerRunsThePointsAlphaBetweenOneAndNothing)
{
    distortion.Setup(picture, Rect(64, 64), Distortion::typeWater, 4, 4);
    // The bounds start at the wrong ends so that the first alpha replaces them. They are fed only
    // by the pass at full shimmer; at 0 each alpha must be exactly 1.
    float low = 1, high = 0;
    for (const float amount : {0.0f, 1.0f}) {
        distortion.SetShimmer(amount);
        for (int frame = 0; frame < 240; ++frame) {
            driver.Frame({&distortion});
            for (std::int32_t i = 0; i < distortion.points.count; ++i) {
                const float alpha = distortion.points[i].alpha;
                if (amount == 0) {
                    ASSERT_EQ(alpha, 1);
                } else {
                    low = std::min(low, alpha);
                    high = std::max(high, alpha);
                }
            }
        }
    }
    EXPECT_GE(low, 0);
    EXPECT_LT(low, 0.02f);
    EXPECT_LE(high, 1);
    EXPECT_GT(high, 0.98f);
}

TEST_F(DistortionTest, WritesOneStripPerRowAndATintedSecondPassOnlyWhenItShows)
{
    // Cells are 32 x 32 in the source. The target size doubles them across and leaves them as they
    // are down, and the waves' offsets are scaled along with them. Moving source.x shifts only the
    // part of the picture shown, not the place it is drawn.
    distortion.Setup(picture, Rect(128, 64), Distortion::typeWater, 4, 2);
    distortion.source.x = 64;
    distortion.SetPosition(100, 50, 7);
    distortion.SetTargetSize(256, 64);
    distortion.SetFade(0.5f);
    driver.Frame({&distortion});
    ASSERT_EQ(StripDraws(), 2);
    EXPECT_EQ(driver.draws[0].state, Distortion::defaultBlend);
    EXPECT_EQ(driver.draws[0].texture, picture->GetSlice(0).texture);
    // One row takes 2 x (4 + 1) = 10 vertices, and the rows follow one another without a gap.
    EXPECT_EQ(driver.draws[1].firstVertex - driver.draws[0].firstVertex, 10);
    EXPECT_EQ(driver.draws[0].primitiveCount, 8);

    // The first vertex of a strip comes from the row below.
    const auto first = shader.VertexAt<SpriteVertex>(sharedVertexKey, distortion.main.first);
    const DistortionItem& below = Point(1, 0);
    EXPECT_FLOAT_EQ(first.x, 100 + 2 * below.dx);
    EXPECT_FLOAT_EQ(first.y, 50 + 32 + below.dy);
    EXPECT_EQ(first.z, 7);
    EXPECT_FLOAT_EQ(first.u, 64.0f / 512);
    EXPECT_FLOAT_EQ(first.v, 32.0f / 512);
    // The fade of 0.5 gives an alpha of 127.5, cut down to 127, or 7F.
    EXPECT_EQ(first.colour, 0x7FFFFFFFu);
    // Vertices alternate between the lower and upper row, so the fourth is the upper point of
    // column 1: 32 source pixels doubled, plus its own doubled offset.
    const auto second = shader.VertexAt<SpriteVertex>(sharedVertexKey, distortion.main.first + 3);
    EXPECT_FLOAT_EQ(second.x, 100 + 64 + 2 * Point(0, 1).dx);

    // An alpha byte of 0 keeps no second pass.
    distortion.SetOverlay(0xFF123456, 0.003f, 7);
    driver.Frame({&distortion});
    EXPECT_EQ(distortion.overlay.first, -1);
    EXPECT_EQ(StripDraws(), 2);

    distortion.SetOverlay(0xFF123456, 0.5f, 7);
    driver.Frame({&distortion});
    ASSERT_EQ(StripDraws(), 4);
    EXPECT_EQ(driver.draws[2].state, 7);
    const auto tinted = shader.VertexAt<SpriteVertex>(sharedVertexKey, distortion.overlay.first);
    // The overlay's strength is multiplied by the fade: 0.5 x 0.5 x 255 = 63.75, cut down to 63,
    // or 3F. The colour's own FF alpha does not survive.
    EXPECT_EQ(tinted.colour, 0x3F123456u);
}

TEST_F(DistortionTest, FadeZeroDrawsNothingButTheWavesRunOn)
{
    distortion.Setup(picture, Rect(64, 64), Distortion::typeWater, 4, 4);
    distortion.SetFade(0);
    // Keeps the phase itself, not a reference to the point, which would show the new value after
    // the run.
    const float before = Point(2, 2).phaseA;
    driver.Run(distortion, 10);
    EXPECT_TRUE(driver.draws.empty());
    EXPECT_NE(Point(2, 2).phaseA, before);
    EXPECT_NEAR(distortion.time, 10 * EffectDriver::frameSeconds, 1e-5f);
}

TEST_F(DistortionTest, LowDetailDrawsThePlainPictureAndItsTint)
{
    SetLowDetail(true);
    distortion.Setup(picture, Rect(64, 64), Distortion::typeWater, 4, 4);
    distortion.SetOverlay(0xFF123456, 0.5f, 7);
    driver.Frame({&distortion});
    // Two quads, no grid.
    ASSERT_EQ(driver.draws.size(), 2u);
    EXPECT_EQ(driver.draws[0].primitiveCount, 2);
    EXPECT_EQ(driver.draws[0].state, Distortion::defaultBlend);
    EXPECT_EQ(driver.draws[1].state, 7);
    // A first vertex of -1 means that the grid wrote no vertices at all.
    EXPECT_EQ(distortion.main.first, -1);
}

TEST_F(DistortionTest, WarpPullsFarPointsTowardTheTarget)
{
    // 3 x 3 points 100 pixels apart, drawn twice the source size.
    distortion.Setup(picture, Rect(100, 100), Distortion::typeStill, 2, 2);
    distortion.SetTargetSize(200, 200);
    MemPodPool<Vector2> targets;
    targets.PushBack(Vector2{0, 0});
    const float radius = 150;
    distortion.WarpTowardPoints(targets, radius);
    // A point further off than the radius is pulled by three quarters of the excess. The pull is
    // measured in drawn pixels but kept in source pixels, hence the halving. The far corner is
    // 282.8 away, so it is pulled 99.6, or 70.4 along each axis, stored as 35.2. The middle point,
    // 141.4 away, stays put.
    for (std::int32_t row = 0; row <= 2; ++row) {
        for (std::int32_t column = 0; column <= 2; ++column) {
            SCOPED_TRACE(testing::Message() << row << ", " << column);
            const float x = 100.0f * static_cast<float>(column);
            const float y = 100.0f * static_cast<float>(row);
            const float distance = std::sqrt(x * x + y * y);
            const float pull = distance > radius ? 0.75f * (distance - radius) : 0;
            // The point on the target itself has no direction, and dividing by its distance would
            // give NaN.
            const float expectedX = distance > 0 ? -pull * x / distance / 2 : 0;
            const float expectedY = distance > 0 ? -pull * y / distance / 2 : 0;
            EXPECT_NEAR(Point(row, column).dx, expectedX, 1e-3f);
            EXPECT_NEAR(Point(row, column).dy, expectedY, 1e-3f);
        }
    }
    // A still grid keeps the warp.
    driver.Run(distortion, 5);
    EXPECT_NEAR(Point(2, 2).dx, -0.75f * (std::sqrt(80000.0f) - radius) * std::sqrt(0.5f) / 2, 1e-3f);
}

TEST_F(DistortionTest, AGridThatNeverSetUpIsNotWarped)
{
    // The refused setup leaves no points, so the warp has to cope with an empty grid.
    distortion.Setup(nullptr, Rect(64, 64), Distortion::typeStill, 4, 4);
    MemPodPool<Vector2> targets;
    targets.PushBack(Vector2{10, 10});
    distortion.WarpTowardPoints(targets, 50);
    EXPECT_EQ(distortion.points.count, 0);
}

// A scene's pool loaded from its file: the water ripples under its tint and shimmer; then,
// from 6 s, when every point's slow wave has turned once (4 pi at 0.7 pi a second at the
// least, from a start of up to 2 pi), to 12 s, past its second turn.
TEST_F(DistortionTest, DrawsItsCourse)
{
    // With REWRITE_DRAW_RECORDS set to 1, Check writes the record anew instead of comparing
    // against it.
    DrawCourse course(shader, "Game/effects/records/distortion.draws", "Distortion", 0.5f);
    driver.course = &course;
    Load(u"texture=\"test.pool\" width=\"256\" height=\"128\" gridSize=\"64\" x=\"500\" y=\"400\" shimmer=\"1\"");
    ASSERT_TRUE(distortion.IsActive());
    driver.Run(distortion, 180);
    course.PassUnseen(3, 0.5f);
    // The first frame is drawn at 0 s, so at 60 frames a second 180 frames end just short of 3 s.
    // The unseen stretch runs from there to 6 s, but its frames must still be played. The odd
    // frame at the end is the one at 12 s.
    driver.Run(distortion, 541);
    course.Check();
}

// A hanging curtain: its top edge still, its lower rows swaying sideways together; then
// from 10 s, where its swell, a cycle of 10 s, begins again, to 14 s.
TEST_F(DistortionTest, DrawsItsCourseAsACurtain)
{
    DrawCourse course(shader, "Game/effects/records/distortioncurtain.draws", "Distortion", 0.25f);
    driver.course = &course;
    Load(u"texture=\"test.pool\" width=\"256\" height=\"192\" gridSize=\"64\" x=\"500\" y=\"200\" type=\"curtain\" scale=\"8\"");
    driver.Run(distortion, 120);
    // Passes from 2 s to 10 s; the 721 frames then end with the one at 14 s.
    course.PassUnseen(8, 0.5f);
    driver.Run(distortion, 721);
    course.Check();
}

// The pool with a tinted second pass over its grid; switched to low detail it is drawn as
// a plain picture and its tint as a second plain one.
TEST_F(DistortionTest, DrawsItsCourseTintedAndInLowDetail)
{
    DrawCourse course(shader, "Game/effects/records/distortionlowdetail.draws", "Distortion", 0.5f);
    driver.course = &course;
    Load(u"texture=\"test.pool\" width=\"256\" height=\"128\" gridSize=\"64\" x=\"500\" y=\"400\" fade=\"0.8\"");
    distortion.SetOverlay(0xFF3060A0, 0.5f, 6);
    driver.Run(distortion, 60);
    course.Note("low detail");
    // Switched while the effect runs and without a new setup, so the change has to take hold from
    // the next frame on. The strips, two for the picture and two for the tint, give way to two
    // quads.
    SetLowDetail(true);
    driver.Run(distortion, 60);
    course.Check();
}

} // namespace
