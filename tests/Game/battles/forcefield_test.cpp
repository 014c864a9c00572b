#include "Game/battles/forcefield.h"

#include "Engine/layermanager.h"
#include "Game/effects/cameraview.h"
#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

class ForceFieldTest : public SetPieceFixture {
protected:
    LayerManager layers;
    ForceField field;

    ForceFieldTest() { AddTexture("barrier0", 64, 256); }
    ~ForceFieldTest() override { field.Stop(); }

    void Setup(float speed) { field.Setup(FindTexture("barrier0"), 3, 24, speed, &layers); }
    void Update(float seconds)
    {
        shader.LockVertexBuffers();
        field.Update(seconds);
        shader.UnlockVertexBuffers();
    }
    SpriteVertex Corner(std::int32_t segment, std::int32_t pass, std::int32_t corner)
    {
        SpriteVertex v;
        field.segments[segment].GetVertex(pass, corner, &v);
        return v;
    }
    static std::uint32_t AlphaByte(const SpriteVertex& v) { return v.colour >> 24; }
    static ITexture* FindTexture(const char* name)
    {
        return dynamic_cast<ITexture*>(ResourceLoader::Instance()->Find(name));
    }
};

// Each ring ripples at its own speed, 0.3 pi to 0.9 pi a second (a ripple every 2.2 to
// 6.7 s), and starts 0 to 24 s into its scroll and ripple.
TEST_F(ForceFieldTest, EachRingDrawsItsRippleSpeedAndStartFromTheirRanges)
{
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        globalRng.Seed(seed);
        Setup(0.33f);
        EXPECT_GE(field.rippleSpeed, 0.3f * pi);
        EXPECT_LT(field.rippleSpeed, 0.9f * pi);
        EXPECT_GE(field.phase, 0);
        EXPECT_LT(field.phase, 24);
    }
}

// Three repeats of the texture around 24 segments, the whole ring moving along at the
// scroll speed in turns of the texture per second.
TEST_F(ForceFieldTest, TheTextureRepeatsThreeTimesAroundTheRingAndScrolls)
{
    Setup(0.25f);
    Update(0);
    const float start = Corner(0, 0, 0).u;
    for (std::int32_t k = 0; k < 24; ++k) {
        EXPECT_NEAR(Corner(k, 0, 1).u - Corner(k, 0, 0).u, 3.0f / 24, 1e-4f) << k;
        EXPECT_NEAR(Corner(k, 0, 2).u, Corner(k, 0, 0).u, 1e-6f);
        EXPECT_NEAR(Corner(k, 0, 3).u, Corner(k, 0, 1).u, 1e-6f);
    }
    EXPECT_NEAR(Corner(23, 0, 1).u - start, 3, 1e-3f) << "three repeats around the ring";
    Update(0.4f);
    float moved = Corner(0, 0, 0).u - start;
    moved -= 3 * std::floor(moved / 3 + 0.5f); // the scroll wraps after a turn of the texture
    EXPECT_NEAR(moved, 3 * 0.25f * 0.4f, 1e-3f);
}

// With the eye at the origin and the ring's centre at twice its radius, the corner at
// 330 degrees is seen exactly edge-on; the corner at 90 degrees faces away.
TEST_F(ForceFieldTest, ACornerSeenEdgeOnHasNoAlpha)
{
    Setup(0);
    field.centre.Set(0, 0, 12000);
    field.radius = 6000;
    field.height = 0;
    field.rippleAmplitude = 0;
    field.alpha = 1;
    Update(0.1f);
    // Corner 1 of segment 21 and corner 0 of segment 22 stand at 330 degrees.
    for (const auto& [segment, corner] : {std::pair{21, 1}, std::pair{22, 0}}) {
        EXPECT_EQ(AlphaByte(Corner(segment, 0, corner)), 0u);
        EXPECT_EQ(AlphaByte(Corner(segment, 1, corner)), 0u);
    }
    // Segment 18 spans 270 to 285 degrees: the near side, facing the eye, its glow on.
    EXPECT_GT(AlphaByte(Corner(18, 0, 0)), 200u);
    EXPECT_GT(AlphaByte(Corner(18, 1, 0)), 200u);
    // At 90 degrees the far side faces away: its glow is off.
    EXPECT_GT(AlphaByte(Corner(5, 0, 1)), 0u);
    EXPECT_EQ(AlphaByte(Corner(5, 1, 1)), 0u);
}

TEST_F(ForceFieldTest, StopTakesTheSegmentsOutOfTheOwnersLayers)
{
    Setup(0.1f);
    EXPECT_EQ(layers.layers.Count(), 24);
    Setup(0.1f);
    EXPECT_EQ(layers.layers.Count(), 24) << "a new setup replaces the old segments";
    field.Stop();
    EXPECT_EQ(layers.layers.Count(), 0);
    EXPECT_FALSE(field.IsActive());
}

// The owner's drawing of the segments: its 3-D view over its layers, sorted by depth.
class RingInView : public RenderLayer {
public:
    explicit RingInView(LayerManager& ring) : layers(ring) { camera.Reset(1280, 768, 640); }
    void Render() override
    {
        BeginCameraView(camera, 200000);
        layers.Sort(true);
        layers.Render();
        EndCameraView();
    }

private:
    LayerManager& layers;
    Camera camera;
};

// The ring scrolling (a turn of its texture every 3 s) and rippling (once every 2.2 to
// 6.7 s) into the second turn of its slowest ripple.
TEST_F(ForceFieldTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/battles/records/forcefield.draws", "ForceField", 0.5f);
    driver.course = &course;
    RingInView view(layers);
    Setup(0.33f);
    for (int i = 0; i < 8 * 60; ++i)
        driver.Frame({&field}, {&view});
    course.Check();
}

} // namespace
