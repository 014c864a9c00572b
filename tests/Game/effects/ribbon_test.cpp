/*
 * Checks the ribbon, a grid of vertices drawn cell by cell. An owner calls BeginVertices, fills
 * the vertices, closes with EndVertices and then uploads while the vertex buffers are locked;
 * Render afterwards only draws the range that Upload wrote. The fake shader keeps the requests,
 * written vertices and draws of the current batch, and Flush begins a new one, after which the
 * ribbon needs a new range. The tests follow that path for good grids, grids that are too small
 * and a buffer without room.
 */
#include "Game/effects/ribbon.h"

#include "Strevan/Common/exception.h"
#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class RibbonTest : public EffectFixture {
protected:
    Ribbon ribbon;

    // Every vertex x = row, y = column, so a written vertex tells where it came from.
    void Fill(std::int32_t rows, std::int32_t columns)
    {
        ribbon.BeginVertices(rows, columns);
        for (std::int32_t r = 0; r < rows; ++r)
            for (std::int32_t c = 0; c < columns; ++c) {
                RibbonVertex* vertex = ribbon.GetVertex(r, c);
                vertex->x = static_cast<float>(r);
                vertex->y = static_cast<float>(c);
            }
        ribbon.EndVertices();
    }

    // The lock has to enclose the upload, since the fake shader counts writes made outside it.
    void UploadInFrame()
    {
        shader.LockVertexBuffers();
        ribbon.Upload();
        shader.UnlockVertexBuffers();
    }
};

TEST_F(RibbonTest, TooSmallAGridStaysEmptyAndEndVerticesThrows)
{
    // A cell needs two rows and two columns. Anything smaller leaves the ribbon at 0 x 0, the mark
    // by which the later calls know that there is no grid.
    for (const auto& [rows, columns] : {std::pair{1, 5}, std::pair{5, 1}, std::pair{0, 0}}) {
        ribbon.BeginVertices(rows, columns);
        EXPECT_EQ(ribbon.rows, 0);
        EXPECT_EQ(ribbon.columns, 0);
        try {
            ribbon.EndVertices();
            ADD_FAILURE() << "no throw for " << rows << " x " << columns;
        } catch (const Exception& error) {
            EXPECT_STREQ(error.message, "Ribbon > EndVertices() called without valid BeginVertices()");
        }
        // An owner that carries on after the exception does no harm: neither a request nor a draw
        // comes of it.
        UploadInFrame();
        ribbon.Render();
        EXPECT_TRUE(shader.requests.empty());
        EXPECT_TRUE(shader.draws.empty());
    }
}

TEST_F(RibbonTest, EachCellIsOneStripOfTwoTrianglesFromItsFourVertices)
{
    struct Case {
        std::int32_t rows, columns;
    };
    for (const Case c : {Case{2, 2}, Case{3, 2}, Case{3, 4}}) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
        Fill(c.rows, c.columns);
        UploadInFrame();
        // A grid of 3 x 4 vertices has 2 * 3 = 6 cells. Neighbouring cells don't share vertices in
        // the buffer, so that takes 24 of them, reserved in one request.
        const std::int32_t cells = (c.rows - 1) * (c.columns - 1);
        ASSERT_EQ(shader.requests.size(), 1u);
        EXPECT_EQ(shader.requests[0].count, 4 * cells);
        EXPECT_EQ(shader.requests[0].key, sharedVertexKey);
        ribbon.Render();
        ASSERT_EQ(shader.draws.size(), static_cast<std::size_t>(cells));
        std::int32_t cell = 0;
        for (std::int32_t r = 0; r + 1 < c.rows; ++r)
            for (std::int32_t col = 0; col + 1 < c.columns; ++col, ++cell) {
                const auto& draw = shader.draws[static_cast<std::size_t>(cell)];
                EXPECT_EQ(draw.primitiveType, 5);
                EXPECT_EQ(draw.primitiveCount, 2);
                EXPECT_EQ(draw.state, Ribbon::defaultBlend);
                EXPECT_EQ(draw.firstVertex, ribbon.firstVertex + 4 * cell);
                // Down the column first, then across, so that the two triangles share the diagonal
                // between the second and third corner. Cell 4 of the 3 x 4 grid has r = 1 and col
                // = 1, and its corners are (1, 1), (2, 1), (1, 2) and (2, 2).
                const std::int32_t corners[4][2] = {{r, col}, {r + 1, col}, {r, col + 1}, {r + 1, col + 1}};
                for (std::int32_t k = 0; k < 4; ++k) {
                    const auto written = shader.VertexAt<RibbonVertex>(sharedVertexKey, draw.firstVertex + k);
                    EXPECT_EQ(written.x, static_cast<float>(corners[k][0])) << "cell " << cell << " corner " << k;
                    EXPECT_EQ(written.y, static_cast<float>(corners[k][1])) << "cell " << cell << " corner " << k;
                }
            }
        // Empties the requests and draws, which the next case counts from zero again.
        shader.Flush();
    }
}

TEST_F(RibbonTest, TheGridOnlyGrowsAndIsZeroedWhole)
{
    Fill(10, 2);
    ribbon.BeginVertices(3, 2);
    // The 10 x 2 grid keeps its 20 vertices although 3 x 2 needs 6. The check runs over the whole
    // 20, so values left by Fill beyond the new grid would show.
    ASSERT_EQ(ribbon.vertices.count, 20);
    for (std::int32_t i = 0; i < ribbon.vertices.count; ++i) {
        const RibbonVertex& vertex = ribbon.vertices[i];
        EXPECT_EQ(vertex.x + vertex.y + vertex.z + vertex.u + vertex.v, 0) << i;
        EXPECT_EQ(vertex.colour, 0u) << i;
    }
    // Vertices lie row after row: row 2, column 1 with two columns is 2 * 2 + 1 = 5.
    EXPECT_EQ(ribbon.GetVertex(2, 1), &ribbon.vertices[5]);
}

TEST_F(RibbonTest, DrawsWithTheFirstSliceOfATextureGridOnly)
{
    TextureGrid* grid = AddGrid("streak", 64, 16);
    auto* plain = new FakeTexture("plain", 64, 16);
    Loader().AddResource(plain);
    struct Case {
        IResource* resource;
        ITexture* drawn;
    };
    // A texture that is no grid counts like no texture at all: the ribbon still draws, but
    // untextured.
    for (const Case c : {Case{grid, grid->GetSlice(0).texture}, Case{plain, nullptr}, Case{nullptr, nullptr}}) {
        ribbon.SetTexture(c.resource);
        ribbon.SetBlend(7);
        Fill(2, 3);
        UploadInFrame();
        ribbon.Render();
        ASSERT_EQ(shader.draws.size(), 2u);
        for (const auto& draw : shader.draws) {
            EXPECT_EQ(draw.texture, c.drawn);
            EXPECT_EQ(draw.state, 7);
        }
        shader.Flush();
    }
    ribbon.Reset();
    EXPECT_EQ(ribbon.GetTexture(), nullptr);
    EXPECT_EQ(ribbon.blend, Ribbon::defaultBlend);
    EXPECT_EQ(ribbon.vertices.count, 0);
}

TEST_F(RibbonTest, ReservesOncePerBatchAndAgainAfterAFlush)
{
    Fill(2, 2);
    UploadInFrame();
    UploadInFrame();
    EXPECT_EQ(shader.requests.size(), 1u) << "the range of this batch is reused";
    // Kept to show below that the ribbon notes which batch its range belongs to.
    const std::int32_t generation = ribbon.batchGeneration;

    shader.Flush();
    // The first 8 vertices now belong to another user. Had the ribbon kept its old range, it would
    // write over them.
    shader.RequestVertices(sharedVertexKey, 8, 4); // someone else takes the start
    Fill(2, 2);
    UploadInFrame();
    ASSERT_EQ(shader.requests.size(), 2u);
    EXPECT_EQ(ribbon.firstVertex, 8) << "a new range before writing";
    EXPECT_NE(ribbon.batchGeneration, generation);
    // Vertex 9 is the second corner of the cell that starts at 8, which comes from row 1, column
    // 0, so its x is 1.
    EXPECT_EQ(shader.VertexAt<RibbonVertex>(sharedVertexKey, 9).x, 1) << "written into the new range";

    ribbon.ClearVertices();
    EXPECT_EQ(ribbon.firstVertex, -1);
    ribbon.Render();
    EXPECT_TRUE(shader.draws.empty());
}

TEST_F(RibbonTest, AFailedReservationDrawsNothing)
{
    // Four vertices are left and the 3 x 2 grid needs eight. The ribbon gives up its rows and
    // columns rather than draw a part, and writes nothing outside a reserved range.
    shader.RequestVertices(sharedVertexKey, sharedVertices - 4, 4); // room for one cell only
    Fill(3, 2);
    UploadInFrame();
    EXPECT_EQ(ribbon.rows, 0);
    EXPECT_EQ(ribbon.columns, 0);
    ribbon.Render();
    EXPECT_TRUE(shader.draws.empty());
    EXPECT_EQ(shader.badWrites, 0);
}

TEST_F(RibbonTest, WritesOnlyInItsUploadAndOnlyDrawsInItsRender)
{
    Fill(3, 3);
    UploadInFrame();
    ribbon.Render();
    EXPECT_EQ(shader.unlockedWrites, 0);
    EXPECT_EQ(shader.draws.size(), 4u);
}

// A streak as an owner builds it each frame: six rows across the screen, two vertices
// apart, waving down and fading out over a second.
TEST_F(RibbonTest, DrawsItsCourse)
{
    ribbon.SetTexture(AddGrid("hint_ribbon", 64, 16));
    ribbon.SetBlend(7);
    EffectDriver driver{shader};
    DrawCourse course(shader, "Game/effects/records/ribbon.draws", "Ribbon");
    driver.course = &course;
    // 61 frames, so that t takes in both 0 and 1.
    for (std::int32_t i = 0; i <= 60; ++i) {
        const float t = static_cast<float>(i) / 60;
        driver.Write([&] {
            ribbon.BeginVertices(6, 2);
            for (std::int32_t r = 0; r < 6; ++r)
                for (std::int32_t c = 0; c < 2; ++c) {
                    RibbonVertex* vertex = ribbon.GetVertex(r, c);
                    vertex->x = 400 + 100 * static_cast<float>(r);
                    // Column 0 lies 20 above the middle line and column 1 20 below it, which makes
                    // the streak 40 high.
                    vertex->y = 384 + 200 * t + 20 * static_cast<float>(2 * c - 1);
                    // The alpha sits in the top byte: half-way, 127.5 is cut to 127 and the colour
                    // is 0x7FFF1C57.
                    vertex->colour = (static_cast<std::uint32_t>(255 * (1 - t)) << 24) | 0xFF1C57;
                    vertex->u = static_cast<float>(r) / 5;
                    vertex->v = static_cast<float>(c);
                }
            ribbon.EndVertices();
            ribbon.Upload();
        });
        driver.Frame({}, {&ribbon});
    }
    course.Check();
}

} // namespace
