/*
 * Sets up a LightBeam between two edges, advances it by chosen frame times and checks both its ray
 * values and the vertices it writes. A ray's value swings with a cosine of its own speed and
 * offset, is smoothed with its neighbours into a brightness, and that brightness ends up in the
 * vertex alpha. The geometry test reads the vertices back from the shared buffer through Vertex().
 * The lightbeam texture has to be added before Setup, or the beam stays idle.
 */
#include "Game/effects/lightbeam.h"

#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "Strevan/Common/mathutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class LightBeamTest : public EffectFixture {
protected:
    LightBeam beam;
    EffectDriver driver{shader};

    void Setup(std::int32_t rays, std::int32_t rows)
    {
        // The points are the start of edge 1, the start of edge 2, the end of edge 1 and the end
        // of edge 2, so the beam is 200 wide at the top and 400 at the bottom.
        beam.Setup(rays, rows, {100, 0, 0}, {300, 0, 0}, {0, 500, 0}, {400, 500, 0});
    }

    // A row holds two vertices for each of its rayCount + 1 columns; edge 1 is the side nearer the
    // beam's start and edge 0 the side nearer its end. With 4 rays a row has 10 vertices, so row
    // 1, column 4, edge 0 is 10 + 8 + 0 = 18 past the first.
    SpriteVertex Vertex(std::int32_t row, std::int32_t column, std::int32_t edge) const
    {
        const std::int32_t perRow = 2 * (beam.rayCount + 1);
        return shader.VertexAt<SpriteVertex>(sharedVertexKey,
                                             beam.strips.firstVertex + row * perRow + 2 * column + edge);
    }
};

// The divisor grows with the number of neighbours, so the outer rays are not darker for having
// just one. With all values equal to v, one side gives 1.8v / 1.5 and two sides give 2.4v / 2,
// both 1.2v; the square is then held at 1.
float Smoothed(float centre, float sideSum, std::int32_t sides)
{
    const float b = (1.2f * centre + 0.6f * sideSum) / (1 + 0.5f * static_cast<float>(sides));
    return std::min(b * b, 1.0f);
}

TEST_F(LightBeamTest, RaysAreSmoothedWithTheNeighboursTheyHave)
{
    AddGrid("lightbeam", 64, 64);
    Setup(9, 3);
    // Nine rays have ten borders between and around them, and a value is kept for each border.
    ASSERT_EQ(beam.rays.count, 10);
    driver.Frame({&beam}, {}, 0.7f);
    const auto value = [&](std::int32_t i) { return beam.rays[i].value; };
    EXPECT_FLOAT_EQ(beam.rays[0].brightness, Smoothed(value(0), value(1), 1));
    EXPECT_FLOAT_EQ(beam.rays[9].brightness, Smoothed(value(9), value(8), 1));
    EXPECT_FLOAT_EQ(beam.rays[4].brightness, Smoothed(value(4), value(3) + value(5), 2));
}

TEST_F(LightBeamTest, BrightnessStaysInsideTheIntensityRange)
{
    AddGrid("lightbeam", 64, 64);
    Setup(12, 2);
    // The raw values swing between 0 and 1, so without the limits the smoothed ones could leave
    // this range at both ends.
    beam.SetIntensityRange(0.1f, 0.6f);
    for (std::int32_t frame = 0; frame < 300; ++frame) {
        driver.Frame({&beam}, {}, 0.05f);
        for (std::int32_t i = 0; i < beam.rays.count; ++i) {
            ASSERT_GE(beam.rays[i].brightness, 0.1f);
            ASSERT_LE(beam.rays[i].brightness, 0.6f);
        }
    }
}

// Every ray turns at its own speed, 0.12 pi to 0.4 pi a second (a cycle of 5 to 16.7 s),
// from its own offset, and keeps turning so through its later cycles.
TEST_F(LightBeamTest, EachRayKeepsItsOwnSpeedThroughItsLaterCycles)
{
    AddGrid("lightbeam", 64, 64);
    Setup(9, 1);
    std::vector<float> speeds, offsets;
    // Speeds and offsets are noted before the first frame, so a ray that drew new ones in a later
    // cycle would leave the curve expected below.
    for (std::int32_t i = 0; i < beam.rays.count; ++i) {
        speeds.push_back(beam.rays[i].speed);
        offsets.push_back(beam.rays[i].phaseOffset);
        EXPECT_GE(speeds.back(), 0.12f * pi);
        EXPECT_LE(speeds.back(), 0.4f * pi);
    }
    constexpr float frame = 0.1f;
    // 400 frames of 0.1 s are 40 s, more than two turns of even the slowest ray.
    for (std::int32_t n = 1; n <= 400; ++n) {
        driver.Frame({&beam}, {}, frame);
        // Multiplying in double keeps the expected time free of the error that builds up when
        // float frame times are summed.
        const double played = n * static_cast<double>(frame);
        for (std::int32_t i = 0; i < beam.rays.count; ++i)
            ASSERT_NEAR(beam.rays[i].value, 0.5 + 0.5 * std::cos(speeds[i] * played + offsets[i]), 2e-3)
                << "ray " << i << " at " << played << " s";
    }
}

TEST_F(LightBeamTest, TheBeamSpansItsEdgesRowByRow)
{
    TextureGrid* texture = AddGrid("lightbeam", 64, 64);
    Setup(4, 2);
    beam.SetCornerColour(0, 0xFF112233);
    beam.SetCornerColour(3, 0x00445566);
    beam.SetAlpha(0.5f);
    driver.Frame({&beam});
    ASSERT_EQ(driver.draws.size(), 2u);
    for (const auto& draw : driver.draws) {
        EXPECT_EQ(draw.state, 7);
        EXPECT_EQ(draw.texture, texture->GetSlice(0).texture);
        // Four rays make four quads of two triangles in a row, and the two rows are drawn one by
        // one.
        EXPECT_EQ(draw.primitiveCount, 8);
    }
    const SpriteVertex start = Vertex(0, 0, 1); // edge 1 start
    EXPECT_FLOAT_EQ(start.x, 100);
    EXPECT_FLOAT_EQ(start.y, 0);
    EXPECT_EQ(start.colour & 0xFFFFFF, 0x112233u);
    // The alpha is cut to a whole number, not rounded: a brightness of 0.6 at half alpha gives
    // 76.5 and is stored as 76.
    EXPECT_EQ(start.colour >> 24, static_cast<std::uint32_t>(beam.rays[0].brightness * 0.5f * 255));
    const SpriteVertex end = Vertex(1, 4, 0); // edge 2 end
    EXPECT_FLOAT_EQ(end.x, 400);
    EXPECT_FLOAT_EQ(end.y, 500);
    EXPECT_EQ(end.colour & 0xFFFFFF, 0x445566u);
    EXPECT_FLOAT_EQ(end.u, 1);
    EXPECT_FLOAT_EQ(end.v, 1);
    const SpriteVertex middle = Vertex(0, 2, 0); // half way across, half way down
    // Half way across is x = 200 both at the top, between 100 and 300, and at the bottom, between
    // 0 and 400, so it is 200 half way down too.
    EXPECT_FLOAT_EQ(middle.x, 0.5f * (200 + 200));
    EXPECT_FLOAT_EQ(middle.y, 250);
}

TEST_F(LightBeamTest, WithoutItsTextureTheBeamStaysIdle)
{
    Setup(4, 2);
    EXPECT_FALSE(beam.IsActive());
    driver.Frame({&beam});
    EXPECT_TRUE(driver.draws.empty());
}

// A sword's shaft of light falling from above the screen, shimmering as its rays drift;
// then from 17 s, when even the slowest ray (0.12 pi a second) has turned once, to 25 s.
TEST_F(LightBeamTest, DrawsItsCourse)
{
    AddGrid("lightbeam", 64, 64);
    DrawCourse course(shader, "Game/effects/records/lightbeam.draws", "LightBeam", 0.5f);
    driver.course = &course;
    beam.Setup(16, 5, {650, -128, 0}, {710, -128, 0}, {590, 600, 0}, {790, 600, 0});
    beam.SetIntensityRange(0.4f, 0.7f);
    driver.Run(beam, 240);
    // 240 frames are 4 s, and the unseen 13 s lead to 17 s. The 21 s run below includes them and
    // ends one frame past 25 s.
    course.PassUnseen(13, 1);
    driver.Run(beam, 21 * 60 + 1);
    course.Check();
}

} // namespace
