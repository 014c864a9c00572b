/*
 * Runs the rainbow over paths built by the tests and checks its band and sparkles through the
 * draws, vertices and buffer requests that the recording shader manager keeps. A test lays a path,
 * passes it to Setup, calls Start and then steps with Update, which brackets the rainbow's own
 * update with the lock and unlock of the vertex buffers. Draws and requests pile up until
 * shader.Flush, so each count means "since the last flush". The final test steps through the
 * fixture's driver and checks the whole course at the end.
 */
#include "Game/setpieces/rainbow.h"

#include "Game/effects/support/effectdriver.h"
#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class RainbowTest : public SetPieceFixture {
protected:
    static constexpr std::int32_t triangleStrip = 5;

    Rainbow rainbow;
    Path path;

    RainbowTest()
    {
        AddGrid("nav.rainbow", 256, 64);
        AddTexture("star9", 32, 32);
    }

    // A straight climb of that many points, 100 apart.
    void Climb(std::int32_t points)
    {
        // Without this a second call would append to the first climb, and the one-point path of
        // the first test would have 33 points.
        path.Clear();
        for (std::int32_t i = 0; i < points; ++i)
            path.AddPoint(0, -100.0f * static_cast<float>(i), 5000);
    }
    // Does not flush, so a test can see whether a reservation outlives the frame; tests that want
    // a fresh buffer call shader.Flush themselves.
    void Update(float seconds)
    {
        shader.LockVertexBuffers();
        rainbow.Update(seconds);
        shader.UnlockVertexBuffers();
    }
    // The band's strips drawn since the last flush: additive, where the sparkles are
    // tinted.
    std::vector<RecordingShaderManager::Draw> BandDraws() const
    {
        std::vector<RecordingShaderManager::Draw> band;
        for (const auto& draw : shader.draws)
            if (draw.primitiveType == triangleStrip && draw.state == 4)
                band.push_back(draw);
        return band;
    }
    // Reservations of the 32-point band's 66 vertices since the last flush.
    std::int32_t BandRequests() const
    {
        // Matches on the exact size, so a band that reserves any other number of vertices is not
        // counted.
        std::int32_t n = 0;
        for (const auto& request : shader.requests)
            n += request.count == 66 && request.group == 66 ? 1 : 0;
        return n;
    }
};

TEST_F(RainbowTest, WithoutGrowthOrWithoutAPathNoBandIsDrawn)
{
    Climb(32);
    rainbow.Setup(path);
    rainbow.Start(0.4f, 1);
    Update(0);
    RenderKeepingTransforms(shader, rainbow);
    EXPECT_EQ(rainbow.stripSegments, 0);
    EXPECT_TRUE(BandDraws().empty()) << "growth 0 builds only the first point";
    shader.Flush();

    Climb(1);
    rainbow.Setup(path);
    rainbow.Start(0.4f, 1);
    // A quarter of the 0.4 s growth has passed, so here it is the single point, which makes no
    // segment, that keeps the band away and not the growth.
    Update(0.1f);
    RenderKeepingTransforms(shader, rainbow);
    EXPECT_EQ(rainbow.firstVertex, -1) << "nothing reserved";
    EXPECT_TRUE(BandDraws().empty());
    EXPECT_GT(rainbow.emitter.GetParticleCount(), 0) << "the sparkles still run";
}

TEST_F(RainbowTest, TheBandIsReservedAgainAfterAFlush)
{
    Climb(32);
    rainbow.Setup(path);
    rainbow.Start(0.4f, 1);
    Update(0.2f);
    EXPECT_EQ(BandRequests(), 1);
    const std::int32_t first = rainbow.firstVertex;
    ASSERT_GE(first, 0);
    Update(0.05f);
    EXPECT_EQ(BandRequests(), 1) << "kept until the buffers are flushed";
    shader.Flush();

    // The flush emptied the request list, so the count of 1 below is a new reservation and not the
    // one made at 0.2 s.
    Update(0.05f);
    EXPECT_EQ(BandRequests(), 1);
    // 0.2 + 0.05 + 0.05 s of 0.4 s is 0.75; times 31 segments gives 23.25, cut down to 23 whole
    // segments of two triangles each.
    ASSERT_EQ(rainbow.stripSegments, 23) << "growth 0.75 of 31 segments";
    RenderKeepingTransforms(shader, rainbow);
    const auto band = BandDraws();
    ASSERT_EQ(band.size(), 1u);
    EXPECT_EQ(band[0].firstVertex, rainbow.firstVertex);
    EXPECT_EQ(band[0].primitiveCount, 2 * rainbow.stripSegments);
    EXPECT_EQ(band[0].state, 4);
}

TEST_F(RainbowTest, TheBandTapersInAndDissolvesFromItsStart)
{
    Climb(32);
    rainbow.Setup(path);
    rainbow.Start(0.4f, 1);
    Update(0.5f); // grown: now fading, fade still 1
    ASSERT_EQ(rainbow.state, Rainbow::stateFading);
    Update(0.01f);
    // Each path point owns two neighbouring vertices, the upper at 2i and the lower at 2i + 1,
    // counted from the band's first vertex.
    const auto vertex = [&](std::int32_t i) { return shader.VertexAt<SpriteVertex>(sharedVertexKey, rainbow.firstVertex + i); };
    // The alphas are those before dissolve and fade. They fit a rise over the first 16 points (8 /
    // 16 of 255) and a fall over the last 8 (point 27 is 4 / 8 from the end).
    const struct {
        std::int32_t point;
        std::uint32_t alpha;
    } cases[] = {{0, 0}, {8, 127}, {16, 255}, {27, 127}, {31, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point);
        const float fade = rainbow.fade;
        const float f = static_cast<float>(c.point) / 31;
        // Makes the start go first: at fade 0.75 point 0 is down to 0.5 while the middle still has
        // 1, and at fade 0.5 point 0 is gone while the last point is whole.
        const float dissolve = std::fmin(std::fmax(2 * fade - (1 - f), 0.0f), 1.0f);
        const SpriteVertex upper = vertex(2 * c.point);
        const SpriteVertex lower = vertex(2 * c.point + 1);
        EXPECT_NEAR(static_cast<double>(upper.colour >> 24), c.alpha * dissolve * fade, 1.5);
        EXPECT_EQ(upper.colour & 0xFFFFFF, 0x0CF897u);
        // Point 8 lies at -800, so its upper vertex is at -1184 and its lower one at -416.
        EXPECT_NEAR(upper.y, -100 * f * 31 - 384, 0.05);
        EXPECT_NEAR(upper.y - lower.y, -768, 0.05) << "384 either side along the climb";
        EXPECT_FLOAT_EQ(upper.u, f);
        EXPECT_EQ(upper.v, 1);
        EXPECT_EQ(lower.v, 0);
    }
}

TEST_F(RainbowTest, ItGrowsFadesAndStopsOnceTheSparklesAreGone)
{
    Climb(32);
    rainbow.Setup(path);
    rainbow.Start(0.4f, 1);
    const float frame = 0.02f;
    float t = 0;
    // -1 marks a moment not seen yet, so each of the three keeps the first frame it happened in.
    float fading = -1;
    float finishing = -1;
    float sparklesEnd = -1;
    // The 5 s limit turns a rainbow that never stops into a failed check instead of an endless
    // loop.
    while (rainbow.IsActive() && t < 5) {
        Update(frame);
        t += frame;
        if (fading < 0 && rainbow.state == Rainbow::stateFading)
            fading = t;
        if (finishing < 0 && rainbow.state == Rainbow::stateFinishing)
            finishing = t;
        // Counts sources, not particles: emission ends here while sparkles already born live on
        // and keep the rainbow active.
        if (sparklesEnd < 0 && rainbow.emitter.GetSourceCount() == 0)
            sparklesEnd = t;
        shader.Flush();
    }
    EXPECT_NEAR(fading, 0.4f, 0.05f);
    EXPECT_NEAR(finishing, 1.42f, 0.05f);
    EXPECT_NEAR(sparklesEnd, 0.42f, 0.03f) << "sparkles only in the first 0.4 s";
    EXPECT_FALSE(rainbow.IsActive());
    EXPECT_LT(t, 3.5f) << "stopped once the last sparkle died";
}

// Grown over 0.4 s and faded over a second, as the leprechaun starts it, until the
// last sparkle is gone.
TEST_F(RainbowTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/rainbow.draws", "Rainbow");
    driver.course = &course;
    // An arch of 32 points, 2000 across and 800 high.
    path.Clear();
    for (std::int32_t i = 0; i < 32; ++i) {
        const float f = static_cast<float>(i) / 31;
        path.AddPoint(2000 * f - 1000, -800 * std::sin(3.14159265f * f), 5000);
    }
    rainbow.Setup(path);
    rainbow.Start(0.4f, 1);
    for (int i = 0; i < 300 && rainbow.IsActive(); ++i)
        Step(rainbow);
    // Fails before the check if the frame limit cut the course short.
    ASSERT_FALSE(rainbow.IsActive());
    course.Check();
}

} // namespace
