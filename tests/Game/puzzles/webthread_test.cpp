/*
 * These tests drive a single web thread through a recording shader and check its shape, hit area,
 * vertices and drawing. Setup starts the thread spinning in, Update builds the path and writes
 * vertices while the buffers are locked, and Render draws them after the unlock. Hit tests read
 * the path, so at least one update must come first. A flush ends the frame and releases the
 * reserved vertices, after which the thread has to request them again.
 */
#include "Game/puzzles/webthread.h"

#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr std::uint32_t startColour = 0xFF8ED700;
constexpr std::uint32_t endColour = 0xFF00C373;
constexpr float oneFrame = 1.0f / 60;

// A thread from (100, 300) to (400, 300) unless the test moves its ends.
class WebThreadTest : public EffectFixture {
protected:
    WebThread thread;

    WebThreadTest()
    {
        AddGrid("puzzle.thread", 256, 32);
        thread.SetEndpoints({100, 300}, {400, 300});
        thread.Setup(startColour, endColour);
    }

    void Frame(float seconds)
    {
        // Update writes into the vertex buffers and so must run between lock and unlock; Render
        // only uses what was written.
        shader.LockVertexBuffers();
        thread.Update(seconds);
        shader.UnlockVertexBuffers();
        thread.Render();
    }
    // The frame's drawing is replayed and the reservations released.
    void EndFrame() { shader.Flush(); }

    Vector3 Point(int i) const
    {
        Vector3 p;
        thread.shape.GetPointPosition(&p, i);
        return p;
    }
    // The thread's vertices start at firstVertex in a buffer shared with others, so this holds
    // only after a successful reservation and before the flush.
    SpriteVertex Vertex(int j) const { return shader.VertexAt<SpriteVertex>(sharedVertexKey, thread.firstVertex + j); }
};

TEST_F(WebThreadTest, SpinsInHalfWayWithAWaveAtATenthOfASecondAndIsStraightAndWholeFromAFifth)
{
    // 0.1 s is half of the 0.2 s spin, so the tip has reached 100 + 150 = 250.
    Frame(0.1f);
    ASSERT_EQ(thread.shape.points.count, WebThread::pathPoints);
    EXPECT_NEAR(Point(30).x, 250, 0.01f) << "half of the 300 pixels";
    for (int i = 0; i <= 30; ++i) {
        // The sine makes four full waves over the 30 steps and is subtracted, so the first bulge
        // goes up: point 2 lies about 23.9 pixels above the line. Points 0, 15 and 30 stay on it.
        const float wave = 24 * std::sin(8 * 3.14159265f * static_cast<float>(i) / 30);
        EXPECT_NEAR(Point(i).y, 300 - wave, 0.01f) << "point " << i << ": the wave is three quarters of 32 px";
    }
    Frame(0.1f);
    for (int i = 0; i <= 30; ++i) {
        EXPECT_NEAR(Point(i).x, 100 + 10.0f * static_cast<float>(i), 0.01f);
        EXPECT_NEAR(Point(i).y, 300, 0.01f);
    }
}

TEST_F(WebThreadTest, IsHitWithinEightPixelsOfItsLineAndBetweenItsEnds)
{
    // Past the 0.2 s spin, so the thread is straight and reaches both of its ends.
    Frame(0.25f);
    struct Case {
        float x, y;
        bool hit;
    };
    const Case cases[] = {
        {250, 308, true}, {250, 292, true}, {250, 308.1f, false}, {250, 291.9f, false},
        {100, 300, true}, {400, 300, true}, {99, 300, false},     {401, 300, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(thread.HitTest(c.x, c.y), c.hit) << c.x << ", " << c.y;
}

TEST_F(WebThreadTest, AStoppedThreadIsNeitherHitNorDrawnUntilSetUpAgain)
{
    Frame(0.25f);
    // The flush clears the recorded draws and requests, so the empty lists below speak for the
    // stopped frame alone.
    EndFrame();
    thread.Stop();
    Frame(oneFrame);
    EXPECT_FALSE(thread.HitTest(250, 300));
    EXPECT_TRUE(shader.draws.empty());
    EXPECT_TRUE(shader.requests.empty());
    EndFrame();
    thread.Setup(startColour, endColour);
    Frame(0.25f);
    EXPECT_TRUE(thread.HitTest(250, 300));
    EXPECT_EQ(shader.draws.size(), 1u);
}

TEST_F(WebThreadTest, ReservesEightyEightVerticesOnceAndAgainOnlyAfterTheBatchMoves)
{
    Frame(oneFrame);
    Frame(oneFrame);
    ASSERT_EQ(shader.requests.size(), 1u);
    EXPECT_EQ(shader.requests[0].key, sharedVertexKey);
    EXPECT_EQ(shader.requests[0].count, 88);
    EXPECT_EQ(shader.requests[0].group, 88);
    // The first two frames share one reservation because no flush came between them. This flush
    // releases it, and the next frame must ask again.
    EndFrame();
    Frame(oneFrame);
    ASSERT_EQ(shader.requests.size(), 1u) << "the flush moved the generation";
    EXPECT_EQ(thread.firstVertex, shader.requests[0].result);
}

TEST_F(WebThreadTest, DrawsOneStripOfItsSlicedTextureAndNothingWithoutVertices)
{
    Frame(0.25f);
    ASSERT_EQ(shader.draws.size(), 1u);
    const RecordingShaderManager::Draw& draw = shader.draws[0];
    EXPECT_EQ(draw.state, 1);
    EXPECT_EQ(draw.key, sharedVertexKey);
    EXPECT_EQ(draw.primitiveType, 5);
    EXPECT_EQ(draw.firstVertex, thread.firstVertex);
    // A strip of 84 triangles uses 86 vertices, which fits into the 88 reserved.
    EXPECT_EQ(draw.primitiveCount, 84);
    auto* grid = dynamic_cast<TextureGrid*>(Loader().Find("puzzle.thread"));
    EXPECT_EQ(draw.texture, grid->GetSlice(0).texture);
    EndFrame();

    shader.LockVertexBuffers();
    // Taking the whole shared buffer makes the thread's next request fail. It then holds a
    // negative first vertex and must skip the draw, while its path is still updated and can be
    // hit.
    ASSERT_GE(shader.RequestVertices(sharedVertexKey, sharedVertices, 1), 0) << "the buffers are full";
    shader.UnlockVertexBuffers();
    Frame(oneFrame);
    EXPECT_LT(thread.firstVertex, 0);
    EXPECT_TRUE(shader.draws.empty());
    EXPECT_TRUE(thread.HitTest(250, 300)) << "its shape still stands";
}

TEST_F(WebThreadTest, ColoursRunFromStartToEndAtAlphaB4AndTheTextureStaysUprightLeftward)
{
    struct Case {
        Vector2 first, second;
        float vOuter;
    };
    // Leftward the two edges of the strip change sides, so v is exchanged between them to keep the
    // texture from turning upside down.
    for (const Case& c : {Case{{100, 300}, {400, 300}, 1}, Case{{400, 300}, {100, 300}, 0}}) {
        thread.SetEndpoints(c.first, c.second);
        Frame(0.25f);
        // The alpha B4 replaces the FF of the given colours and the rest is kept. Vertices 84 and
        // 85 are the last pair, at the second end.
        EXPECT_EQ(Vertex(0).colour, 0xB48ED700u);
        EXPECT_EQ(Vertex(1).colour, 0xB48ED700u);
        EXPECT_EQ(Vertex(84).colour, 0xB400C373u);
        EXPECT_EQ(Vertex(85).colour, 0xB400C373u);
        EXPECT_FLOAT_EQ(Vertex(0).u, 0);
        EXPECT_FLOAT_EQ(Vertex(84).u, 1);
        EXPECT_FLOAT_EQ(Vertex(0).v, c.vOuter);
        EXPECT_FLOAT_EQ(Vertex(1).v, 1 - c.vOuter);
        const float width = std::fabs(Vertex(1).y - Vertex(0).y);
        // The bulges vary the width along the thread, so only its range is fixed: 12.4 to 18
        // pixels on each side of the line.
        EXPECT_GE(width, 2 * 12.4f - 0.01f);
        EXPECT_LE(width, 2 * 18.0f + 0.01f);
        EndFrame();
    }
}

// Spun in from its first end, then its bulges travel along it; cut, it is gone.
TEST_F(WebThreadTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/puzzles/records/webthread.draws", "WebThread");
    EffectDriver driver{shader};
    driver.course = &course;
    driver.Run(thread, 90);
    course.Note("cut");
    thread.Stop();
    // Ten more steps after the cut let the record show that nothing is drawn any longer.
    driver.Run(thread, 10);
    course.Check();
}

} // namespace
