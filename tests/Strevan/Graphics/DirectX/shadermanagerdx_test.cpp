/*
 * Drives the shader manager on a 16 x 16 device and checks what it reserves, batches and sends.
 * Vertices are reserved, written under a lock and named by numbers that run on through the buffers
 * of a key; draws queue records and indices, and Flush turns these into device calls, which the
 * tests read back as text. The vertex buffers must be unlocked before a flush that has draws
 * queued. At the end a child process draws a whole frame along the same path and compares its
 * pixels.
 */
#include "support/canvas/canvasfixture.h"

#include "Strevan/Graphics/DirectX/IndexBufferDX.h"
#include "Strevan/Graphics/DirectX/TextureSliceDX.h"
#include "Strevan/Graphics/DirectX/VertexBufferDX.h"
#include "support/childexit.h"
#include "support/raisefilter.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The game's vertex (format 0x142).
struct Vertex {
    float x, y, z;
    DWORD diffuse;
    float u, v;
};
// The flags describe the fields of Vertex in order: three floats of position, a packed colour, one
// pair of texture coordinates, 24 bytes in all. A change to the struct needs the same change here,
// since the buffers are created from these flags.
constexpr DWORD vertexFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr std::int32_t verticesPerSet = 16;

// Gives a state block in which each render state and stage state is marked as not to be sent. A
// test then sets just the entries it is about, and these alone turn up among the recorded calls.
ShaderManagerItemA LeaveAll()
{
    ShaderManagerItemA block;
    block.id = 0;
    std::fill(std::begin(block.renderStates), std::end(block.renderStates), ShaderManagerItemA::leave);
    std::fill(std::begin(block.stageStates), std::end(block.stageStates), ShaderManagerItemA::leave);
    block.vertexFormat = 0x144;
    return block;
}

Matrix4 Translation(float x, float y, float z)
{
    // A new Matrix4 is the identity, so only the fourth row needs filling. Points are row vectors
    // here: the translation sits in m41 to m43, not in the fourth column.
    Matrix4 matrix;
    matrix.m41 = x;
    matrix.m42 = y;
    matrix.m43 = z;
    return matrix;
}

// Three shared buffers of 16 vertices of key 1 and an index buffer, on a 16 x 16 device.
class ShaderManagerTest : public CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        OpenDevice(16, 16);
        // The three buffers share one numbering under key 1: vertices 0 to 15 lie in the first, 16
        // to 31 in the second and 32 to 47 in the third. The expected results below depend on
        // these sizes and on the 96 indices.
        shaders->CreateVertexBuffers(1, D3DLOCK_DISCARD, vertexFormat, verticesPerSet, 3);
        shaders->CreateIndexBuffer(96);
    }

    // Collects how many vertices are taken in each buffer, in buffer order, so that a whole
    // reservation can be compared at once.
    std::vector<std::int32_t> Used()
    {
        std::vector<std::int32_t> used;
        for (std::int32_t i = 0; i < shaders->sets.count; ++i)
            used.push_back(shaders->sets[i].used);
        return used;
    }

    // A quad as a triangle strip: top-left, top-right, bottom-left, bottom-right.
    void WriteQuad(std::int32_t first, float left, float top, float right, float bottom, DWORD diffuse)
    {
        // The buffers must be locked by now, because SetVertex raises otherwise. The texture
        // coordinates run from 0 to 1 over the quad, so an 8 x 8 quad shows an 8 x 8 texture one
        // texel to a pixel.
        const Vertex corners[4] = {{left, top, 0, diffuse, 0, 0},
                                   {right, top, 0, diffuse, 1, 0},
                                   {left, bottom, 0, diffuse, 0, 1},
                                   {right, bottom, 0, diffuse, 1, 1}};
        for (std::int32_t i = 0; i < 4; ++i)
            shaders->SetVertex(1, first + i, &corners[i]);
    }

    // Locks, writes two quads and queues each with the state, calling between() between
    // the two draws; unlocks.
    void DrawTwoQuads(std::int32_t stateId, const std::function<void()>& between = [] {})
    {
        shaders->LockVertexBuffers();
        // Both quads come from one request, so their vertices are neighbours and the two draws can
        // be merged. Groups of 4 keep a quad from being split between two buffers.
        const std::int32_t first = shaders->RequestVertices(1, 8, 4);
        WriteQuad(first, 0, 0, 4, 4, 0xFFFFFFFF);
        WriteQuad(first + 4, 4, 0, 8, 4, 0xFFFFFFFF);
        shaders->SetFFState(stateId);
        shaders->SelectVertexBuffer(1, first);
        shaders->DrawPrimitive(D3DPT_TRIANGLESTRIP, first, 2);
        between();
        shaders->DrawPrimitive(D3DPT_TRIANGLESTRIP, first + 4, 2);
        // Unlocking comes last because a flush that has to bind a locked vertex buffer raises;
        // after this call the caller may flush.
        shaders->UnlockVertexBuffers();
    }

    // Recording starts right before the flush, so calls made during setup or while queueing stay
    // out of the result. The calls that begin with the prefix are returned in the order in which
    // they were sent.
    std::vector<std::string> FlushedCalls(const char* prefix)
    {
        port::d3d8::StartRecording();
        shaders->Flush();
        std::vector<std::string> calls;
        for (const std::string& call : TakeCalls())
            if (call.starts_with(prefix))
                calls.push_back(call);
        return calls;
    }

    std::vector<std::uint16_t> QueuedIndices()
    {
        // Reads from the start of the index buffer to the end of the last record, so the indices
        // of earlier records are included. At least one record must be queued.
        const auto* indices = reinterpret_cast<const std::uint16_t*>(shaders->indexBuffer->data);
        const ShaderManagerItemB& last = shaders->records[shaders->records.count - 1];
        return {indices, indices + last.firstIndex + last.indexCount};
    }
};

TEST_F(ShaderManagerTest, ReservationsRunOnIntoTheNextBufferOnlyInWholeGroups)
{
    struct Case {
        const char* what;
        std::vector<std::int32_t> usedBefore;
        std::int32_t count, group;
        std::int32_t result;
        std::vector<std::int32_t> usedAfter;
    };
    // Results are numbers over all buffers: a reservation at the start of the second buffer gives
    // 16, one at place 12 of the first gives 12. With 10 of 16 taken, 6 vertices are free; that is
    // no multiple of 4, so a request in fours moves on, but it is two groups of 3, so a request in
    // threes starts there and leaves 2 for the next buffer. In the last row 24 vertices are free
    // in all, yet the request fails, and the 4 taken from the first buffer stay taken.
    const Case cases[] = {
        {"6 free, not whole groups: the next buffer holds all", {10, 0, 0}, 8, 4, 16, {10, 8, 0}},
        {"4 free: 4 here and 4 in the next", {12, 0, 0}, 8, 4, 12, {16, 4, 0}},
        {"the next buffer is in use", {10, 10, 0}, 8, 4, 32, {10, 10, 8}},
        {"groups of 3 fit the 6 free", {10, 0, 0}, 8, 3, 10, {16, 2, 0}},
        {"a group below 1 counts as 1", {12, 0, 0}, 8, 0, 12, {16, 4, 0}},
        {"more than all free space", {16, 16, 10}, 8, 4, -1, {16, 16, 10}},
        {"free space in pieces that cannot hold it", {10, 10, 10}, 8, 4, -1, {10, 10, 10}},
        {"a failed request keeps what it filled", {12, 0, 12}, 24, 4, -1, {16, 0, 12}},
    };
    for (const Case& c : cases) {
        // Setting the counts directly makes each row independent of the reservations before it.
        for (std::int32_t i = 0; i < 3; ++i)
            shaders->sets[i].used = c.usedBefore[i];
        EXPECT_EQ(shaders->RequestVertices(1, c.count, c.group), c.result) << c.what;
        EXPECT_EQ(Used(), c.usedAfter) << c.what;
    }
}

TEST_F(ShaderManagerTest, FlushFreesEveryReservationAndRaisesTheGeneration)
{
    ASSERT_EQ(shaders->RequestVertices(1, 40, 4), 0);
    // 40 vertices fill two buffers and half of the third, which leaves 8, so even single vertices
    // cannot make up 9. The refused request still counts in frameRequest: 40 + 9 = 49.
    EXPECT_EQ(shaders->RequestVertices(1, 9, 1), -1);
    EXPECT_EQ(shaders->frameRequest, 49);
    const std::int32_t generation = shaders->GetBatchGeneration();
    // With nothing queued the flush still unbinds every stage and the stream.
    EXPECT_THAT(FlushedCalls("Set"), ElementsAre("SetIndices(0) @object", "SetTexture(0)", "SetTexture(1)",
                                                 "SetTexture(2)", "SetTexture(3)", "SetTexture(4)", "SetTexture(5)",
                                                 "SetTexture(6)", "SetTexture(7)", "SetStreamSource(0, 0)"));
    EXPECT_EQ(shaders->GetBatchGeneration(), generation + 1);
    EXPECT_EQ(Used(), std::vector<std::int32_t>({0, 0, 0}));
    EXPECT_EQ(shaders->frameRequest, 0);
    // The peak keeps the 49 after the flush has put frameRequest back to 0, so it can exceed the
    // 48 vertices that exist.
    EXPECT_EQ(shaders->peakRequest, 49);
    EXPECT_EQ(shaders->RequestVertices(1, 48, 4), 0);
}

TEST_F(ShaderManagerTest, SetVertexCopiesTheVertexLessThePixelOffset)
{
    shaders->LockVertexBuffers();
    const Vertex vertex{10, 20, 0.25f, 0x80FF0000, 0.5f, 1};
    // Vertex 17 is the second vertex of the second buffer, since 17 = 16 + 1; hence sets[1] and an
    // offset of one Vertex below.
    shaders->SetVertex(1, 17, &vertex);
    Vertex written;
    std::memcpy(&written, shaders->sets[1].lockedData + sizeof(Vertex), sizeof written);
    // Half a pixel comes off x and y, because Direct3D 8 puts pixel centres at whole coordinates
    // while texel centres lie at halves. Without it textures drawn one to one would be blurred or
    // shifted. Depth, colour and texture coordinates are not changed.
    EXPECT_EQ(written.x, 9.5f);
    EXPECT_EQ(written.y, 19.5f);
    EXPECT_EQ(written.z, 0.25f);
    EXPECT_EQ(written.diffuse, 0x80FF0000u);
    EXPECT_EQ(written.u, 0.5f);

    // A copy of the first buffer, to show that the refused index -1 prints a message and writes
    // nothing there.
    const std::vector<std::uint8_t> before(shaders->sets[0].lockedData,
                                           shaders->sets[0].lockedData + verticesPerSet * sizeof(Vertex));
    testing::internal::CaptureStdout();
    shaders->SetVertex(1, -1, &vertex);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "SetVertex > index not valid\n");
    EXPECT_EQ(std::vector<std::uint8_t>(shaders->sets[0].lockedData,
                                        shaders->sets[0].lockedData + verticesPerSet * sizeof(Vertex)),
              before);
    shaders->UnlockVertexBuffers();
}

TEST_F(ShaderManagerTest, DrawsThatShareEverythingBecomeOneRecord)
{
    shaders->CreateFFState(3, LeaveAll());
    DrawTwoQuads(3);
    ASSERT_EQ(shaders->records.count, 1);
    // Two strips of 2 triangles become one list of 4, drawn over 8 vertices. In the call below the
    // arguments are the primitive type (4, a triangle list), lowest vertex, number of vertices,
    // first index and number of primitives.
    EXPECT_EQ(shaders->records[0].primitiveCount, 4);
    EXPECT_EQ(shaders->records[0].vertexRange, 8);
    EXPECT_THAT(FlushedCalls("DrawIndexedPrimitive"), ElementsAre("DrawIndexedPrimitive(4, 0, 8, 0, 4)"));
    EXPECT_EQ(ShaderManager::drawCallCount, 1);
    EXPECT_EQ(ShaderManager::primitiveCount, 4);
}

TEST_F(ShaderManagerTest, ATransformBetweenDrawsStartsANewRecord)
{
    shaders->CreateFFState(3, LeaveAll());
    // Setting a transform to the value it already has still splits the batch: what counts is that
    // it was set, not whether it differs. The second record then starts at vertex 4 and at index
    // 6, after the 6 indices of the first quad.
    DrawTwoQuads(3, [this] { shaders->SetTransform(0, shaders->GetTransform(0), false); });
    EXPECT_THAT(FlushedCalls("DrawIndexedPrimitive"),
                ElementsAre("DrawIndexedPrimitive(4, 0, 4, 0, 2)", "DrawIndexedPrimitive(4, 4, 4, 6, 2)"));
}

TEST_F(ShaderManagerTest, StatesAreSentOnlyWhereTheyChange)
{
    ShaderManagerItemA first = LeaveAll();
    first.renderStates[D3DRS_SRCBLEND] = D3DBLEND_SRCALPHA;
    first.renderStates[D3DRS_DESTBLEND] = D3DBLEND_INVSRCALPHA;
    first.renderStates[D3DRS_ALPHABLENDENABLE] = 1;
    first.stageStates[D3DTSS_COLOROP] = D3DTOP_SELECTARG1;
    ShaderManagerItemA second = first;
    second.renderStates[D3DRS_DESTBLEND] = D3DBLEND_ONE;
    // An entry marked leave sends nothing, so alpha blending stays as the first state set it. The
    // entry for D3DRS_SRCBLEND is equal in both blocks and is not sent again either.
    second.renderStates[D3DRS_ALPHABLENDENABLE] = ShaderManagerItemA::leave;
    second.stageStates[D3DTSS_COLOROP] = D3DTOP_MODULATE;
    shaders->CreateFFState(1, first);
    shaders->CreateFFState(2, second);

    // Three records: the first state, the second, the second again (which sends nothing).
    DrawTwoQuads(1, [this] { shaders->SetFFState(2); });
    shaders->LockVertexBuffers();
    // The transform forces a third record although the state is still the second one.
    shaders->SetTransform(0, Matrix4(), false);
    shaders->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    shaders->UnlockVertexBuffers();
    ASSERT_EQ(shaders->records.count, 3);

    std::vector<std::string> expected = {"SetRenderState(19, 5)", "SetRenderState(20, 6)", "SetRenderState(27, 1)",
                                         "SetTextureStageState(0, 1, 2)"};
    // After stage 0 has been set, the colour and alpha operations of stages 1 to 7 are switched
    // off: states 1 and 4 get the value 1, D3DTOP_DISABLE. This happens for each of the two state
    // changes, but not for the third record, which keeps its state.
    const auto disableUpperStages = [&expected] {
        for (int stage = 1; stage < 8; ++stage) {
            expected.push_back("SetTextureStageState(" + std::to_string(stage) + ", 1, 1)");
            expected.push_back("SetTextureStageState(" + std::to_string(stage) + ", 4, 1)");
        }
    };
    disableUpperStages();
    expected.push_back("SetRenderState(20, 2)");
    expected.push_back("SetTextureStageState(0, 1, 4)");
    disableUpperStages();
    port::d3d8::StartRecording();
    shaders->Flush();
    std::vector<std::string> sent;
    for (const std::string& call : TakeCalls())
        if (call.starts_with("SetRenderState") || call.starts_with("SetTextureStageState"))
            sent.push_back(call);
    EXPECT_THAT(sent, ElementsAreArray(expected));
}

TEST_F(ShaderManagerTest, RestoreSendsTheWholeCurrentState)
{
    ShaderManagerItemA state = LeaveAll();
    state.renderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    shaders->CreateFFState(5, state);
    shaders->SetFFState(5);
    port::d3d8::StartRecording();
    shaders->Restore();
    const std::vector<std::string> calls = TakeCalls();
    // Eight calls come before the stream is unbound, then follows the one render state that the
    // block sets, then 14 more: the number needed for two calls on each of the stages 1 to 7.
    ASSERT_EQ(calls.size(), 8u + 1u + 1u + 14u);
    EXPECT_EQ(calls[8], "SetStreamSource(0, 0)");
    EXPECT_EQ(calls[9], "SetRenderState(19, 2)");
}

TEST_F(ShaderManagerTest, IndicesFollowThePrimitiveType)
{
    struct Case {
        const char* what;
        std::int32_t type, firstVertex, count;
        std::vector<std::uint16_t> indices;
    };
    // Strips and fans are turned into lists, so that draws can share one call. Each second
    // triangle of a strip is reversed to keep its winding: the second of three at vertex 10 is 13,
    // 12, 11. A fan repeats its first vertex in each triangle. The last row starts at vertex 26 =
    // 16 + 10, which gives local index 10 in the second buffer.
    const Case cases[] = {
        {"triangle strip", D3DPT_TRIANGLESTRIP, 10, 3, {10, 11, 12, 13, 12, 11, 12, 13, 14}},
        {"triangle fan", D3DPT_TRIANGLEFAN, 10, 3, {10, 11, 12, 10, 12, 13, 10, 13, 14}},
        {"line strip", D3DPT_LINESTRIP, 10, 3, {10, 11, 11, 12, 12, 13}},
        {"line list", D3DPT_LINELIST, 10, 2, {10, 11, 12, 13}},
        {"triangle list", D3DPT_TRIANGLELIST, 10, 1, {10, 11, 12}},
        {"point list", D3DPT_POINTLIST, 10, 3, {10, 11, 12}},
        {"strip in the second buffer: local numbers", D3DPT_TRIANGLESTRIP, 26, 1, {10, 11, 12}},
    };
    shaders->CreateFFState(3, LeaveAll());
    for (const Case& c : cases) {
        shaders->SetFFState(3);
        shaders->SelectVertexBuffer(1, 0);
        shaders->DrawPrimitive(c.type, c.firstVertex, c.count);
        ASSERT_EQ(shaders->records.count, 1) << c.what;
        EXPECT_EQ(QueuedIndices(), c.indices) << c.what;
        // The buffer follows from the first vertex of the draw, not from the one selected before:
        // vertex 26 gives sets[1] although vertex 0 was selected.
        EXPECT_EQ(shaders->records[0].set, &shaders->sets[c.firstVertex / verticesPerSet]) << c.what;
        shaders->Flush();
    }
}

TEST_F(ShaderManagerTest, ADrawThatOverrunsTheIndexBufferIsRefused)
{
    shaders->CreateFFState(3, LeaveAll());
    shaders->SetFFState(3);
    shaders->SelectVertexBuffer(1, 0);
    shaders->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 5); // 15 of 96 indices
    // Keeps the two draws apart, so that the second has a record of its own whose 81 indices can
    // be checked. 15 + 81 = 96 fills the index buffer, and a single point is then one index too
    // many.
    shaders->SetTransform(0, Matrix4(), false);
    shaders->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 27); // 81: exactly full
    testing::internal::CaptureStdout();
    shaders->DrawPrimitive(D3DPT_POINTLIST, 0, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ShaderManager::DrawPrimitive > the index buffer is full\n");
    ASSERT_EQ(shaders->records.count, 2);
    EXPECT_EQ(shaders->records[1].indexCount, 81);
    shaders->Flush();
}

TEST_F(ShaderManagerTest, ScreenTransformMapsPixelsOfTheDisplay)
{
    shaders->SetScreenTransform(4, 2, 2, 0.5f);
    const Matrix4& screen = shaders->GetTransform(2);
    EXPECT_FLOAT_EQ(screen.m11, 2);
    EXPECT_FLOAT_EQ(screen.m22, 0.5f);
    EXPECT_FLOAT_EQ(screen.m33, 1);
    EXPECT_FLOAT_EQ(screen.m44, 1);
    // Position and size are turned into clip space on the 16 pixel wide display: 4 pixels are 0.5
    // of its width of 2. The sum is 0.5 + 2 - 1 = 1.5, so a left edge at -1 lands on -2 + 1.5 =
    // -0.5, which is pixel 4.
    EXPECT_FLOAT_EQ(screen.m41, 2.0f * 4 / 16 + 2 - 1);
    // Clip space has y upwards, so the offset is subtracted: 1 - 0.5 - 0.25 = 0.25. The top edge
    // at 1 lands on 0.5 + 0.25 = 0.75, which is 2 pixels below the top.
    EXPECT_FLOAT_EQ(screen.m42, 1 - 0.5f - 2.0f * 2 / 16);
    EXPECT_FLOAT_EQ(screen.m43, 0);
    EXPECT_FLOAT_EQ(screen.m12, 0);
}

TEST(ShaderManagerDX, ScreenTransformWaitsForADisplayMode)
{
    CanvasDX canvas; // no device, so no settings
    ShaderManagerDX shaders;
    shaders.SetScreenTransform(4, 2, 2, 0.5f);
    const Matrix4 identity;
    // Without a display mode there is no size to divide by; the transform stays the identity and
    // the generation does not move.
    EXPECT_EQ(std::memcmp(&shaders.GetTransform(2), &identity, sizeof identity), 0);
    EXPECT_EQ(shaders.transformGeneration, 0);
}

TEST_F(ShaderManagerTest, SetTransformMultipliesAffinelyAndRestores)
{
    Matrix4 scaled = Translation(5, 6, 7);
    scaled.m11 = scaled.m22 = scaled.m33 = 2;
    shaders->SetTransform(1, scaled, false);
    Matrix4 turn = Translation(1, 2, 3);
    turn.m11 = 0;
    turn.m12 = 1;
    turn.m21 = -1;
    turn.m22 = 0;
    // A fourth column unlike the identity's tells an affine product from a full one. A full
    // product would add 0.1 * 5 to m11 and give 0.5; the expected value is 0.
    turn.m14 = 0.1f;
    turn.m24 = 0.2f;
    turn.m34 = 0.3f;
    turn.m44 = 0.9f;
    const std::int32_t generation = shaders->transformGeneration;
    shaders->SetTransform(1, turn, true);
    const Matrix4& product = shaders->GetTransform(1);
    // The new matrix is applied first, then the old one: the translation is (1, 2, 3) * 2 + (5, 6,
    // 7) = (7, 10, 13). The fourth column is taken from the new matrix as it is.
    const float expected[16] = {0, 2, 0, 0.1f, -2, 0, 0, 0.2f, 0, 0, 2, 0.3f, 7, 10, 13, 0.9f};
    EXPECT_EQ(std::memcmp(&product, expected, sizeof expected), 0);
    shaders->RestoreTransform(1);
    EXPECT_EQ(std::memcmp(&shaders->GetTransform(1), &scaled, sizeof scaled), 0);
    // Setting and restoring each raise the generation by one.
    EXPECT_EQ(shaders->transformGeneration, generation + 2);
}

TEST_F(ShaderManagerTest, TheProjectionAtFlushIsTransformOneTimesTwo)
{
    Matrix4 scale;
    scale.m11 = scale.m22 = 2;
    shaders->SetTransform(1, scale, false);
    shaders->SetTransform(2, Translation(1, 0, 0), false);
    shaders->CreateFFState(3, LeaveAll());
    DrawTwoQuads(3);
    // The order of the factors shows in the translation: scaling first and then moving by 1 keeps
    // 1, while the other order would give 2. The leading 3 is D3DTS_PROJECTION.
    EXPECT_THAT(FlushedCalls("SetTransform(3"),
                ElementsAre("SetTransform(3, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1)"));
}

TEST_F(ShaderManagerTest, MisuseRaisesWithItsTextAndLine)
{
    // What one lambda does is not seen by the next: state 3 is created again in the last case and
    // does not raise there. The expected texts include a source name and line number, so they
    // change whenever the raising statement moves.
    ExpectRaise(
        [this] {
            shaders->CreateFFState(3, LeaveAll());
            shaders->CreateFFState(3, LeaveAll());
        },
        "ShaderManager::CreateFFState > state ID already exists @ Source/Strevan/Graphics/shadermanager:36");
    // With its terminating zero the string is 24 bytes long, the size of one Vertex.
    ExpectRaise([this] { shaders->SetVertex(1, 0, "vertex data of 24 bytes"); },
                "ShaderManager::SetVertex > vertex buffer is not locked @ "
                "Source/Strevan/Graphics/DirectX/ShaderManagerDX:322");
    ExpectRaise(
        [this] {
            shaders->LockVertexBuffers();
            shaders->LockVertexBuffers();
        },
        "ShaderManager::LockVertexBuffers > vertex buffer is already locked @ "
        "Source/Strevan/Graphics/DirectX/ShaderManagerDX:220");
    ExpectRaise([this] { shaders->UnlockVertexBuffers(); },
                "ShaderManager::UnlockVertexBuffers > vertex buffer is not locked @ "
                "Source/Strevan/Graphics/DirectX/ShaderManagerDX:235");
    // 48 = 3 * 16 is the first number beyond the last buffer.
    ExpectRaise([this] { shaders->SelectVertexBuffer(1, 48); },
                "ShaderManager::GetVertexBuffer > vertex buffer not found @ "
                "Source/Strevan/Graphics/DirectX/ShaderManagerDX:511");
    ExpectRaise(
        [this] {
            shaders->CreateFFState(3, LeaveAll());
            shaders->LockVertexBuffers();
            shaders->SetFFState(3);
            shaders->SelectVertexBuffer(1, 0);
            shaders->DrawPrimitive(D3DPT_POINTLIST, 0, 1);
            shaders->Flush();
        },
        "ShaderManager::SetVertexBuffer > vertex buffer is locked @ "
        "Source/Strevan/Graphics/DirectX/ShaderManagerDX:759");
}

// Presets as the game defines them: the common block, then a row's blending and
// stage-0 operations.
ShaderManagerItemA Preset(DWORD source, DWORD destination, DWORD colourOp, DWORD colourArg1, DWORD colourArg2,
                          DWORD alphaOp)
{
    ShaderManagerItemA block = LeaveAll();
    const std::pair<D3DRENDERSTATETYPE, DWORD> common[] = {
        {D3DRS_ZENABLE, D3DZB_FALSE}, {D3DRS_ZWRITEENABLE, 0}, {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
        {D3DRS_ALPHATESTENABLE, 0}, {D3DRS_ALPHAREF, 0}, {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
        {D3DRS_FILLMODE, D3DFILL_SOLID}, {D3DRS_SHADEMODE, D3DSHADE_GOURAUD}, {D3DRS_CULLMODE, D3DCULL_NONE},
        {D3DRS_LASTPIXEL, 1}, {D3DRS_DITHERENABLE, 0}, {D3DRS_FOGENABLE, 0}, {D3DRS_SPECULARENABLE, 0},
        {D3DRS_FOGTABLEMODE, D3DFOG_NONE}, {D3DRS_FOGVERTEXMODE, D3DFOG_NONE}, {D3DRS_RANGEFOGENABLE, 0},
        {D3DRS_EDGEANTIALIAS, 0}, {D3DRS_STENCILENABLE, 0}, {D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP},
        {D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP}, {D3DRS_STENCILPASS, D3DSTENCILOP_KEEP},
        {D3DRS_STENCILFUNC, D3DCMP_ALWAYS}, {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF}, {D3DRS_CLIPPING, 1},
        {D3DRS_LIGHTING, 0}, {D3DRS_COLORVERTEX, 0}, {D3DRS_NORMALIZENORMALS, 0}, {D3DRS_VERTEXBLEND, D3DVBF_DISABLE},
        {D3DRS_CLIPPLANEENABLE, 0}, {D3DRS_POINTSPRITEENABLE, 0}, {D3DRS_BLENDOP, D3DBLENDOP_ADD},
        {D3DRS_ALPHABLENDENABLE, 1}, {D3DRS_SRCBLEND, source}, {D3DRS_DESTBLEND, destination}};
    // The Direct3D constants serve directly as indices into the block's arrays; entries not named
    // in the tables stay marked as leave.
    for (const auto& [state, value] : common)
        block.renderStates[state] = static_cast<std::int32_t>(value);
    const std::pair<D3DTEXTURESTAGESTATETYPE, DWORD> stage[] = {
        {D3DTSS_MAGFILTER, D3DTEXF_LINEAR}, {D3DTSS_MINFILTER, D3DTEXF_LINEAR}, {D3DTSS_MIPFILTER, D3DTEXF_NONE},
        {D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP}, {D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP},
        {D3DTSS_COLOROP, colourOp}, {D3DTSS_COLORARG1, colourArg1}, {D3DTSS_COLORARG2, colourArg2},
        {D3DTSS_ALPHAOP, alphaOp}, {D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {D3DTSS_ALPHAARG2, D3DTA_DIFFUSE}};
    for (const auto& [state, value] : stage)
        block.stageStates[state] = static_cast<std::int32_t>(value);
    return block;
}

// Draws a frame of three presets through the shared buffers and compares pixels.
class GoldenFrame : public ShaderManagerTest {
public:
    // The class is created directly and not through TEST_F, so the pure virtual body of the test
    // class has to be defined. Run does the work instead.
    void TestBody() override {}

    // Ends the process: 0 when every pixel matched.
    [[noreturn]] void Run()
    {
        SetUp();
        // A failed ASSERT in SetUp only returns from SetUp, so the failure has to be asked for
        // before drawing.
        if (!HasFatalFailure())
            Draw();
        std::fprintf(stderr, "%s\n", matched ? "frame as expected" : "frame differs");
        LeaveChild(matched ? 0 : 1);
    }

private:
    void Draw();
    // Stays false until Draw reaches the comparison, so an ASSERT that leaves Draw early ends the
    // process with code 1.
    bool matched = false;
};

void GoldenFrame::Draw()
{
    // 3: the sprite default; 8: untextured quads; 17: additive, texture times diffuse.
    shaders->CreateFFState(
        3, Preset(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE));
    ShaderManagerItemA untextured = Preset(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DTOP_SELECTARG1, D3DTA_DIFFUSE,
                                           D3DTA_DIFFUSE, D3DTOP_SELECTARG1);
    // Preset takes alpha from the texture, but this state is drawn with none, so alpha must come
    // from the diffuse colour as well.
    untextured.stageStates[D3DTSS_ALPHAARG1] = D3DTA_DIFFUSE;
    untextured.stageStates[D3DTSS_ADDRESSU] = untextured.stageStates[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
    shaders->CreateFFState(8, untextured);
    shaders->CreateFFState(
        17, Preset(D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE));

    // 8 x 8 texels, each its own colour: drawn one texel to a pixel, any shift shows.
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(canvas->GetDevice()->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Red grows by 32 with the column and green by 32 with the row, over full blue: column 3 of
    // row 2 is 0x6040FF. Rows are Pitch bytes apart, which may be more than 8 texels.
    for (DWORD row = 0; row < 8; ++row)
        for (DWORD column = 0; column < 8; ++column)
            reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + row * locked.Pitch)[column] =
                0xFF0000FF | column * 32 << 16 | row * 32 << 8;
    texture->UnlockRect(0);
    TextureSliceDX slice;
    slice.SetD3DPointer(texture);

    // The game's transforms: pixels of a 16 x 16 screen, y down.
    shaders->SetTransform(0, Translation(-8, -8, 0), false);
    Matrix4 projection;
    projection.SetOrtho(-8, 8, 8, -8, -50000, 50000);
    shaders->SetTransform(1, projection, false);
    // At full size and without offset this is the identity (0 + 1 - 1 = 0 and 1 - 1 - 0 = 0), so
    // the projection above acts alone. Pixel 0 goes to -8 and then to the left or top edge.
    shaders->SetScreenTransform(0, 0, 1, 1);

    ASSERT_TRUE(canvas->BeginScene());
    canvas->Clear(40, 40, 40);
    shaders->LockVertexBuffers();
    const std::int32_t first = shaders->RequestVertices(1, 12, 4);
    WriteQuad(first, 0, 0, 8, 8, 0x80FF0000);
    WriteQuad(first + 4, 8, 0, 16, 8, 0xFFFFFFFF);
    WriteQuad(first + 8, 0, 8, 8, 16, 0x80FFFFFF);
    shaders->SelectVertexBuffer(1, first);
    // Quad i is drawn with the state and texture of entry i; the first has no texture.
    const std::pair<std::int32_t, ITexture*> quads[] = {{8, nullptr}, {3, &slice}, {17, &slice}};
    for (std::int32_t i = 0; i < 3; ++i) {
        shaders->SetFFState(quads[i].first);
        shaders->SetTexture(quads[i].second);
        shaders->DrawPrimitive(D3DPT_TRIANGLESTRIP, first + 4 * i, 2);
    }
    // The order matters: unlock, then flush, since binding a locked buffer raises, and flush
    // before EndScene, since Direct3D draws only inside a scene.
    shaders->UnlockVertexBuffers();
    shaders->Flush();
    canvas->EndScene();

    const std::vector<DWORD> pixels = ReadBackBuffer();
    const auto pixel = [&pixels](int x, int y) { return pixels[y * 16 + x]; };
    struct Expected {
        int x, y;
        DWORD colour;
    };
    // Half red over grey: 255 * 128 / 255 + 40 * 127 / 255 is about 148, or 0x94, and the other
    // channels keep about 20, or 0x14. The added quad at (3, 10) shows texel (3, 2): half of
    // 0x6040FF is about 0x302080, and 0x282828 on top gives 0x5848A8.
    const Expected expected[] = {
        {4, 4, 0x941414}, {0, 0, 0x941414},                     // half red over grey
        {8, 0, 0x0000FF}, {11, 2, 0x6040FF}, {15, 7, 0xE0E0FF}, // texels one to one
        {3, 10, 0x5848A8},                                      // half the texel added
        {12, 12, 0x282828},                                     // untouched
    };
    matched = true;
    for (const Expected& e : expected)
        if (const ::testing::AssertionResult near = ColoursNear(e.colour, pixel(e.x, e.y)); !near) {
            std::fprintf(stderr, "pixel (%d, %d): %s\n", e.x, e.y, near.message());
            matched = false;
        }
}

// The frame is the first draw of a fresh process linking the whole platform layer, which
// leaves through the leak check as the program does.
TEST(ShaderManagerFrame, AFrameDrawnThroughTheSharedBuffersGivesTheExpectedPixels)
{
    // The style is a flag of the whole process, so it is put back for the tests that follow.
    // EXPECT_EXIT does not return on failure, so the restoring line is reached either way.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(GoldenFrame().Run(), testing::ExitedWithCode(0), "frame as expected");
    GTEST_FLAG_SET(death_test_style, style);
}

} // namespace
