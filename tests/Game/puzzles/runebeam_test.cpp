/*
 * Tests a beam made of two wavy strands, each running from one end to a shared wobbling midpoint,
 * drawn as one vertex strip with particles riding along it. Most tests start the beam, run frames
 * through the driver, then read the strands, the riders, the shared vertex buffer or the recorded
 * draws. Degenerate input gets special care: coinciding ends and strands of no length must still
 * give finite positions. The strip's vertices depend on a reservation that lasts for one batch, so
 * running out of room or moving to a new batch is tested too.
 */
#include "Game/puzzles/runebeam.h"

#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "Game/effects/support/particlelist.h"
#include "Strevan/Common/mathutil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Alpha is the top byte, then red, green and blue; the strip tests pick out the alpha with a shift
// by 24 and the red with 0xFF0000.
constexpr std::uint32_t red = 0xFFFF2020;
constexpr std::uint32_t blue = 0xFF2020FF;
// 42 segments share their cross edges, which makes 43 pairs of vertices.
constexpr std::int32_t stripVertices = 86;

class RuneBeamTest : public EffectFixture {
protected:
    RuneBeam beam;
    EffectDriver driver{shader};

    void SetUp() override { AddTexture("lampglow", 32, 32); }

    void Start(Vector2 a, Vector2 b)
    {
        beam.Start(red, blue);
        beam.SetEnds(&a, &b);
    }
    // The index counts from the start of the beam's current reservation, so vertex 0 lies at end A
    // and vertex 85 at end B. Run a frame first, as the reservation is made in the update.
    SpriteVertex Vertex(std::int32_t i) const
    {
        return shader.VertexAt<SpriteVertex>(sharedVertexKey, beam.firstVertex + i);
    }
    static bool Finite(const Vector3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
    // A failed ASSERT returns from this helper only; the calling test goes on with its next
    // statement.
    void ExpectRidersFinite()
    {
        for (std::int32_t group = 0; group < 2; ++group)
            for (const Particle* p : ParticlesOf(beam.emitter, group))
                ASSERT_TRUE(Finite(p->position)) << "group " << group;
    }
};

TEST_F(RuneBeamTest, CoincidingEndsKeepTheStrandsNearTheEndAndFinite)
{
    const Vector2 end{400, 300};
    Start(end, end);
    // Gathered over all frames, since the waves may leave the strands nearly straight in any
    // single one.
    bool bent = false;
    for (std::int32_t frame = 0; frame < 240; ++frame) {
        driver.Run(beam, 1);
        for (const Path* strand : {&beam.strandA, &beam.strandB}) {
            ASSERT_EQ(strand->points.count, RuneBeam::strandPoints);
            Vector3 wobbled;
            strand->GetPointPosition(&wobbled, RuneBeam::strandPoints - 1);
            // With both ends on one spot the unmoved midpoint is that spot too, so the strand's
            // last point is off it by the wobble alone.
            const Vector2 m{wobbled.x - end.x, wobbled.y - end.y};
            ASSERT_LE(std::hypot(m.x, m.y), RuneBeam::wobbleRadius + 1e-3f);
            for (std::int32_t j = 0; j < strand->points.count; ++j) {
                Vector3 p;
                strand->GetPointPosition(&p, j);
                ASSERT_TRUE(Finite(p));
                // Off the straight line from the end to the midpoint.
                const float across = std::fabs((p.x - end.x) * m.y - (p.y - end.y) * m.x) / std::max(std::hypot(m.x, m.y), 1.0f);
                // The cross product divided by the length of m is the distance from the line. That
                // length is taken as at least 1, so a midpoint close to the end cannot cause a
                // division by zero.
                bent = bent || across > 0.5f;
            }
        }
        ExpectRidersFinite();
    }
    EXPECT_TRUE(bent) << "the waves bend the strands sideways";
}

TEST_F(RuneBeamTest, WhenTheMidpointSitsOnTheEndTheStrandCollapsesOntoItAndItsRidersStayFinite)
{
    const Vector2 end{400, 300};
    Start(end, end);
    // Riders have to be on the strands before these collapse, or the final check would have
    // nothing to look at.
    driver.Run(beam, 90);
    ASSERT_GT(beam.emitter.GetParticleCount(), 0);
    beam.wobblePhase = 0;
    // The update adds the frame time before it uses the clock, hence the start one frame below
    // zero.
    beam.waveClock = -EffectDriver::frameSeconds; // the next frame runs at t = 0: no wobble
    driver.Run(beam, 1);
    for (const Path* strand : {&beam.strandA, &beam.strandB})
        for (std::int32_t j = 0; j < strand->points.count; ++j) {
            Vector3 p;
            strand->GetPointPosition(&p, j);
            EXPECT_FLOAT_EQ(p.x, end.x);
            EXPECT_FLOAT_EQ(p.y, end.y);
        }
    ExpectRidersFinite();
}

TEST_F(RuneBeamTest, AStoppedBeamKeepsNoRidersAndDrawsNothing)
{
    Start({100, 100}, {500, 200});
    driver.Run(beam, 60);
    ASSERT_GT(beam.emitter.GetParticleCount(), 0);
    beam.Stop();
    EXPECT_EQ(beam.emitter.GetParticleCount(), 0);
    driver.Run(beam, 1);
    EXPECT_TRUE(driver.draws.empty());
    EXPECT_FALSE(beam.IsActive());
}

TEST_F(RuneBeamTest, StartingAgainRebuildsRatherThanStacks)
{
    Start({100, 100}, {500, 200});
    driver.Run(beam, 60);
    Start({100, 100}, {500, 200});
    // Read before any frame runs, so zero means that Start itself dropped the old riders.
    EXPECT_EQ(beam.emitter.GetParticleCount(), 0);
    EXPECT_EQ(beam.shaders.count, 2);
    EXPECT_EQ(beam.wavesA.count, RuneBeam::waveCount);
    EXPECT_EQ(beam.wavesB.count, RuneBeam::waveCount);
    EXPECT_EQ(beam.emitter.GetSourceCount(), 2);
}

TEST_F(RuneBeamTest, AFrameDrawsOneStripOfFortyTwoSegmentsFadedAtBothEnds)
{
    Start({100, 100}, {700, 300});
    driver.Run(beam, 30);
    ASSERT_FALSE(driver.draws.empty());
    const RecordingShaderManager::Draw& strip = driver.draws.front();
    EXPECT_EQ(strip.state, RuneBeam::stripPreset);
    EXPECT_EQ(strip.texture, nullptr);
    EXPECT_EQ(strip.key, sharedVertexKey);
    EXPECT_EQ(strip.primitiveType, 5);
    EXPECT_EQ(strip.firstVertex, beam.firstVertex);
    // Two triangles a segment, so 84 for the 86 vertices.
    EXPECT_EQ(strip.primitiveCount, 2 * RuneBeam::runningSegments);
    EXPECT_EQ(beam.segmentsBuilt, RuneBeam::runningSegments);

    for (std::int32_t i = 0; i < stripVertices; ++i) {
        const SpriteVertex v = Vertex(i);
        EXPECT_LE(v.colour >> 24, 127u) << i;
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << i;
    }
    // 43 pairs of vertices; the alpha rises over three steps from each end.
    const struct {
        std::int32_t pairFromEnd;
        std::uint32_t alpha;
    } fades[] = {{0, 0}, {1, 42}, {2, 84}, {3, 127}};
    // Pair 42 is the last. The fade {1, 42} therefore checks pairs 1 and 41, which are vertices 2,
    // 3, 82 and 83; 42 and 84 are a third and two thirds of 127, give or take the rounding.
    const std::int32_t lastPair = stripVertices / 2 - 1;
    for (const auto& fade : fades)
        for (const std::int32_t pair : {fade.pairFromEnd, lastPair - fade.pairFromEnd})
            for (const std::int32_t i : {2 * pair, 2 * pair + 1})
                EXPECT_NEAR(static_cast<double>(Vertex(i).colour >> 24), fade.alpha, 1) << "vertex " << i;
    EXPECT_GT(Vertex(stripVertices / 2).colour >> 24, 100u);
    EXPECT_NEAR(Vertex(0).x, 100, 3.01f);
    EXPECT_NEAR(Vertex(stripVertices - 1).x, 700, 3.01f);
    // The colour runs from end A's towards end B's.
    EXPECT_GT(Vertex(2).colour & 0xFF0000, Vertex(stripVertices - 4).colour & 0xFF0000);
}

TEST_F(RuneBeamTest, TheReservationIsKeptUntilTheBatchGenerationMoves)
{
    Start({100, 100}, {700, 300});
    shader.LockVertexBuffers();
    beam.Update(EffectDriver::frameSeconds);
    beam.Update(EffectDriver::frameSeconds);
    shader.UnlockVertexBuffers();
    // Two updates without a flush between them make one request: the second reuses the first one's
    // vertices.
    ASSERT_EQ(shader.requests.size(), 1u);
    EXPECT_EQ(shader.requests[0].count, 2 * RuneBeam::runningSegments + 4);
    shader.Flush();
    driver.Run(beam, 1);
    // The frame's own flush has already moved the generation on by one when this is read.
    EXPECT_EQ(beam.batchGeneration, shader.GetBatchGeneration() - 1) << "reserved again in the new batch";
    EXPECT_EQ(beam.segmentsBuilt, RuneBeam::runningSegments);
}

TEST_F(RuneBeamTest, WithoutRoomForTheStripOnlyTheRidersAreDrawn)
{
    Start({100, 100}, {700, 300});
    driver.Run(beam, 20);
    ASSERT_GT(beam.emitter.GetParticleCount(), 0);
    // Room for the few riders' quads, one vertex short of the strip's reservation.
    driver.input = [&] { shader.RequestVertices(sharedVertexKey, sharedVertices - (2 * RuneBeam::runningSegments + 3), 0); };
    driver.Run(beam, 1);
    // The strip asks for 2 * 42 + 4 = 88 vertices and finds 87, so it builds nothing instead of a
    // shortened strip.
    EXPECT_EQ(beam.segmentsBuilt, 0);
    ASSERT_FALSE(driver.draws.empty()) << "the riders still draw";
    for (const RecordingShaderManager::Draw& draw : driver.draws)
        EXPECT_NE(draw.state, RuneBeam::stripPreset);
}

TEST(RuneBeamPathShader, ARiderSitsAtItsDistanceAlongTheStrandAndDiesAtItsEnd)
{
    Path strand;
    strand.AddPoint2(0, 0);
    strand.AddPoint2(200, 0);
    RuneBeam::PathShader rider;
    rider.path = &strand;
    // A life of 10 s outlasts the 2 s simulated below, so the rider can die only by reaching the
    // strand's end.
    rider.SetLife(10, 10);
    Particle p;
    rider.InitParticle(&p);
    // The strand lies along the x axis from 0, so x equals the distance travelled, kept in spare;
    // attraction holds the speed.
    EXPECT_NEAR(p.position.x, p.motion.spare, 1e-3f) << "born where its distance says";
    EXPECT_GE(p.motion.attraction, 64);
    EXPECT_LE(p.motion.attraction, 100);

    p.motion.spare = 100;
    p.motion.attraction = 60;
    p.age = 0;
    rider.UpdateParticle(&p, 0.5f);
    // 100 + 60 * 0.5 = 130. The next step would reach 130 + 60 * 1.5 = 220, past the strand's 200.
    EXPECT_FLOAT_EQ(p.motion.spare, 130);
    EXPECT_FLOAT_EQ(p.motion.attraction, 60) << "the speed is put back";
    EXPECT_FLOAT_EQ(p.position.x, 130);
    EXPECT_LT(p.age, p.life);

    rider.UpdateParticle(&p, 1.5f);
    EXPECT_FLOAT_EQ(p.position.x, 200) << "held at the end";
    EXPECT_TRUE(p.IsDead());

    Path point;
    point.AddPoint2(5, 5);
    point.AddPoint2(5, 5);
    rider.path = &point;
    Particle q;
    rider.InitParticle(&q);
    q.motion.spare = 0;
    q.motion.attraction = 0; // resting on a strand of no length
    rider.UpdateParticle(&q, 0.1f);
    EXPECT_FLOAT_EQ(q.position.x, 5) << "a strand of no length";
    EXPECT_FLOAT_EQ(q.position.y, 5);
}

// Started between two tokens: the strip flickers between them and the riders stream in
// from both ends; stopped, it is gone.
TEST_F(RuneBeamTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/puzzles/records/runebeam.draws", "RuneBeam", 0.25f);
    driver.course = &course;
    Start({300, 400}, {900, 300});
    driver.Run(beam, 240);
    course.Note("stop");
    beam.Stop();
    // Frames after the stop put the empty screen into the course as well.
    driver.Run(beam, 10);
    course.Check();
}

} // namespace
