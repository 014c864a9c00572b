/*
 * Checks vertex and index buffers against a Direct3D 8 device whose calls can be recorded: how a
 * vertex format becomes offsets and a stride, which requests are refused, what locking permits,
 * and how buffers come through a device reset. The layout test needs no device, while the
 * CanvasTest cases must call OpenDevice before a buffer can be made. Results are read from the
 * fields a buffer keeps and from the calls gathered between StartRecording and TakeCalls. Format
 * 0x142 recurs throughout, and its 24 bytes a vertex explain the sizes expected.
 */
#include "support/canvas/canvasfixture.h"

#include "Strevan/Graphics/DirectX/IndexBufferDX.h"
#include "Strevan/Graphics/DirectX/VertexBufferDX.h"

#include <gmock/gmock.h>

#include <cstring>

namespace {

using ::testing::ElementsAre;

// Offsets count floats from the start of the vertex, while the size is in bytes. For 0x4021A,
// position takes floats 0 to 2, three weights 3 to 5, the normal 6 to 8, set 0 floats 9 and 10,
// and set 1 floats 11 to 13, giving 14 floats or 56 bytes. Position comes first, so an offset of 0
// can stand for an absent normal or diffuse colour.
TEST(VertexBufferDX, LayoutFollowsTheFlexibleVertexFormat)
{
    struct Case {
        std::uint32_t format;
        std::int32_t size;
        std::vector<std::int32_t> blendWeights;
        std::int32_t normal, diffuse;
        std::vector<std::int32_t> texCoords, texCoordFloats;
    };
    const Case cases[] = {
        {0x142, 24, {}, 0, 3, {4}, {2}},                 // XYZ, diffuse, one set of two
        {0x44, 20, {}, 0, 4, {}, {}},                    // XYZRHW, diffuse
        {0x4021A, 56, {3, 4, 5}, 6, 0, {9, 11}, {2, 3}}, // XYZB3, normal, set 1 of three
        {0xE028E, 56, {3, 4, 5, 6, 7}, 0, 0, {9, 13}, {4, 1}}, // XYZB5, specular, sets of 4 and 1
    };
    for (const Case& c : cases) {
        VertexBufferDX buffer("layout");
        ASSERT_TRUE(buffer.ComputeLayout(c.format)) << std::hex << c.format;
        EXPECT_EQ(buffer.vertexSize, c.size) << std::hex << c.format;
        EXPECT_EQ(std::vector<std::int32_t>(buffer.layout.blendWeights, buffer.layout.blendWeights + buffer.blendWeightCount),
                  c.blendWeights)
            << std::hex << c.format;
        EXPECT_EQ(buffer.layout.normal, c.normal) << std::hex << c.format;
        EXPECT_EQ(buffer.layout.diffuse, c.diffuse) << std::hex << c.format;
        EXPECT_EQ(std::vector<std::int32_t>(buffer.layout.texCoords, buffer.layout.texCoords + buffer.layout.texCoordSetCount),
                  c.texCoords)
            << std::hex << c.format;
        EXPECT_EQ(std::vector<std::int32_t>(buffer.layout.texCoordFloats,
                                            buffer.layout.texCoordFloats + buffer.layout.texCoordSetCount),
                  c.texCoordFloats)
            << std::hex << c.format;
    }
    VertexBufferDX rhw("rhw");
    ASSERT_TRUE(rhw.ComputeLayout(0x44));
    EXPECT_TRUE(rhw.layout.reciprocalW);
    // A format without any position bits has no usable layout, so the result is false instead of
    // an exception; Create is what throws for such a format.
    EXPECT_FALSE(rhw.ComputeLayout(D3DFVF_DIFFUSE | D3DFVF_TEX1));
}

// The exception must match in message, source name and line, so two refusals that share a message
// are still told apart. The source and line are values carried by the exception, and have to stay
// as they are even when the throwing code moves.
template <class Call>
void ExpectThrown(Call call, const char* message, const char* source, int line)
{
    try {
        call();
        ADD_FAILURE() << "nothing thrown for line " << line;
    } catch (const Exception& error) {
        EXPECT_STREQ(error.message, message);
        EXPECT_STREQ(error.sourceFile, source);
        EXPECT_EQ(error.line, line);
    }
}

constexpr const char* vertexSource = "Source/Strevan/Graphics/DirectX/VertexBufferDX";
constexpr const char* indexSource = "Source/Strevan/Graphics/DirectX/IndexBufferDX";
// The two flags are 0x8 and 0x200, which appear as 520 in recorded calls.
constexpr DWORD dynamicUsage = D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC;

TEST_F(CanvasTest, BuffersRefuseWhatCannotBeMade)
{
    VertexBufferDX vertices("vertices");
    IndexBufferDX indices("indices");
    ExpectThrown([&] { vertices.Create(4, 0x142, 0, D3DPOOL_MANAGED); },
                 "Could not create vertex buffer. Invalid parameters", vertexSource, 154); // no device yet
    OpenDevice();
    // The missing position is reported with its own message and line, distinct from a refusal by
    // the device.
    ExpectThrown([&] { vertices.Create(4, D3DFVF_DIFFUSE, 0, D3DPOOL_MANAGED); },
                 "Vertex buffer must contain coordinate data (XYZ or XYZW).", vertexSource, 188);
    // Direct3D does not allow dynamic usage in the managed pool, so otherwise valid arguments fail
    // here.
    ExpectThrown([&] { vertices.Create(4, 0x142, dynamicUsage, D3DPOOL_MANAGED); },
                 "Could not create vertex buffer. Invalid parameters", vertexSource, 154);
    ExpectThrown([&] { vertices.Create(0, 0x142, 0, D3DPOOL_DEFAULT); },
                 "Could not create vertex buffer. Invalid parameters", vertexSource, 154);
    ExpectThrown([&] { vertices.CreateRaw(64, dynamicUsage, D3DPOOL_MANAGED); },
                 "Could not create vertex buffer. Invalid parameters", vertexSource, 109);
    ExpectThrown([&] { indices.Create(6, 0, 0, D3DPOOL_DEFAULT); },
                 "Could not create index buffer. Invalid parameters", indexSource, 95);
    ExpectThrown([&] { indices.Create(6, 2, dynamicUsage, D3DPOOL_MANAGED); },
                 "Could not create index buffer. Invalid parameters", indexSource, 95);
}

TEST_F(CanvasTest, BufferUsageGainsSoftwareProcessingUnlessTheDeviceHasHardware)
{
    OpenDevice();
    VertexBufferDX vertices("vertices");
    vertices.Create(4, 0x142, dynamicUsage, D3DPOOL_DEFAULT);
    EXPECT_EQ(vertices.usage, dynamicUsage);
    // The setting is changed after the device was opened, which shows that Create consults it for
    // each new buffer. The usage kept by the buffer then includes the added flag.
    settings.vertexProcessing = DisplaySettings::softwareVertexProcessing;
    IndexBufferDX indices("indices");
    indices.Create(6, 2, dynamicUsage, D3DPOOL_DEFAULT);
    EXPECT_EQ(indices.usage, dynamicUsage | D3DUSAGE_SOFTWAREPROCESSING);
}

TEST_F(CanvasTest, ASecondLockGivesNull)
{
    OpenDevice();
    VertexBufferDX vertices("vertices");
    vertices.Create(4, 0x142, 0, D3DPOOL_MANAGED);
    std::uint8_t* data = vertices.Lock(0);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(vertices.Lock(0), nullptr);
    // The refused lock must leave the first pointer in place, since the setters and the matching
    // Unlock still depend on it.
    EXPECT_EQ(vertices.lockedData, data);
    vertices.Unlock();
    EXPECT_NE(vertices.Lock(0), nullptr);
    vertices.Unlock();

    IndexBufferDX indices("indices");
    indices.Create(6, 2, 0, D3DPOOL_MANAGED);
    ASSERT_NE(indices.Lock(0), nullptr);
    EXPECT_EQ(indices.Lock(0), nullptr);
    indices.Unlock();
    EXPECT_EQ(indices.data, nullptr);
}

TEST_F(CanvasTest, SettersWriteTheCurrentVertexWhileLocked)
{
    OpenDevice();
    VertexBufferDX vertices("vertices");
    vertices.Create(2, 0x142, 0, D3DPOOL_MANAGED);
    vertices.SetPosition(1, 2, 3); // unlocked: nothing
    std::uint8_t* data = vertices.Lock(0);
    // Two vertices of 24 bytes make 48. Clearing them first means the values read back below can
    // only come from the setters.
    std::memset(data, 0, 48);
    vertices.SetPosition(1, 2, 3);
    vertices.SetDiffuse(0x80402010);
    vertices.SetTexCoord2(0, 0.25f, 0.75f);
    float position[3], uv[2];
    DWORD diffuse;
    std::memcpy(position, data, sizeof position);
    // In format 0x142 the diffuse colour follows three position floats, at byte 12, and the
    // texture coordinates follow at byte 16.
    std::memcpy(&diffuse, data + 12, sizeof diffuse);
    std::memcpy(uv, data + 16, sizeof uv);
    EXPECT_THAT(position, ElementsAre(1, 2, 3));
    EXPECT_EQ(diffuse, 0x80402010u);
    EXPECT_THAT(uv, ElementsAre(0.25f, 0.75f));
    vertices.Unlock();
}

TEST_F(CanvasTest, IndexBufferIsSizedByTheIndexSizeItKeeps)
{
    OpenDevice();
    IndexBufferDX indices("indices");
    port::d3d8::StartRecording();
    // An index size of 3 is kept as 4, and the buffer is sized from the kept value: 10 * 4 = 40
    // bytes, not 30. The 102 in the call is D3DFMT_INDEX32 and the last 1 is D3DPOOL_MANAGED.
    indices.Create(10, 3, 0, D3DPOOL_MANAGED);
    EXPECT_EQ(indices.indexSize, 4);
    EXPECT_THAT(TakeCalls(), ElementsAre("CreateIndexBuffer(40, 0, 102, 1)"));
}

TEST_F(CanvasTest, DefaultPoolBuffersAreReleasedAndRemadeAroundAReset)
{
    OpenDevice();
    IDirect3DDevice8* device = canvas->GetDevice();
    VertexBufferDX defaultVertices("default vertices");
    VertexBufferDX managedVertices("managed vertices");
    VertexBufferDX rawVertices("raw vertices");
    IndexBufferDX defaultIndices("default indices");
    defaultVertices.Create(16, 0x142, dynamicUsage, D3DPOOL_DEFAULT);
    managedVertices.Create(16, 0x142, 0, D3DPOOL_MANAGED);
    rawVertices.CreateRaw(100, 0, D3DPOOL_DEFAULT);
    defaultIndices.Create(30, 2, dynamicUsage, D3DPOOL_DEFAULT);
    IDirect3DVertexBuffer8* managed = managedVertices.buffer;
    ASSERT_EQ(port::d3d8::CountLiveDefaultPoolObjects(device), 3);
    // Reset fails as long as a default-pool object is alive, and three are: the dynamic vertices,
    // the raw vertices and the indices.
    EXPECT_EQ(device->Reset(&canvas->presentParams), D3DERR_INVALIDCALL);

    // Invalidate is called on the managed buffer too; it must keep its Direct3D object, because
    // the managed pool outlives a reset.
    for (IResource* resource : std::initializer_list<IResource*>{&defaultVertices, &managedVertices, &rawVertices,
                                                                 &defaultIndices})
        resource->Invalidate();
    EXPECT_EQ(port::d3d8::CountLiveDefaultPoolObjects(device), 0);
    EXPECT_EQ(managedVertices.buffer, managed);
    EXPECT_EQ(device->Reset(&canvas->presentParams), D3D_OK);

    port::d3d8::StartRecording();
    for (IResource* resource : std::initializer_list<IResource*>{&defaultVertices, &managedVertices, &rawVertices,
                                                                 &defaultIndices})
        resource->Restore();
    // Restore repeats the creation arguments that each buffer remembered: 16 * 24 = 384 bytes with
    // format 322 (0x142), 100 raw bytes with format 0, and 30 * 2 = 60 bytes of 16-bit indices
    // (101). The managed buffer adds no call.
    EXPECT_THAT(TakeCalls(), ElementsAre("CreateVertexBuffer(384, 520, 322, 0)", "CreateVertexBuffer(100, 0, 0, 0)",
                                         "CreateIndexBuffer(60, 520, 101, 0)"));
    EXPECT_EQ(managedVertices.buffer, managed);
    EXPECT_EQ(port::d3d8::CountLiveDefaultPoolObjects(device), 3);
}

} // namespace
