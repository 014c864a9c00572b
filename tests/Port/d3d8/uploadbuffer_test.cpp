// Draws from one buffer that is filled once a frame: each draw sends the vertices and
// indices it reads, and a draw reads the contents of its time, also while draws wait to
// be painted.
#include "Port/d3d8/d3d8hooks.h"
#include "Port/d3d8/devicefixture.h"

#include <cstring>

namespace {

using port::d3d8::SetPaintOnlyWhatIsRead;

constexpr DWORD kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

class UploadBuffer : public DeviceTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        SetPaintOnlyWhatIsRead(GetParam());
        ASSERT_EQ(device->CreateVertexBuffer(12 * sizeof(TestVertex), D3DUSAGE_DYNAMIC, kTestVertexFormat,
                                             D3DPOOL_DEFAULT, &vertices),
                  D3D_OK);
        ASSERT_EQ(device->CreateIndexBuffer(12 * sizeof(WORD), D3DUSAGE_DYNAMIC, D3DFMT_INDEX16, D3DPOOL_DEFAULT,
                                            &indices),
                  D3D_OK);
        const WORD quad[12] = {0, 1, 2, 2, 1, 3, 0, 1, 2, 2, 1, 3};
        BYTE* data = nullptr;
        ASSERT_EQ(indices->Lock(0, 0, &data, 0), D3D_OK);
        std::memcpy(data, quad, sizeof quad);
        indices->Unlock();
        UsePixelProjection();
        device->SetStreamSource(0, vertices, sizeof(TestVertex));
        device->SetVertexShader(kTestVertexFormat);
    }

    void TearDown() override
    {
        device->SetStreamSource(0, nullptr, 0);
        device->SetIndices(nullptr, 0);
        vertices->Release();
        indices->Release();
        DeviceTest::TearDown();
    }

    // Quad q of the buffer covers x from 5q to 5q + 5 and y from top to top + 5.
    void Fill(const float tops[3], const DWORD colours[3])
    {
        TestVertex quads[12];
        for (int q = 0; q < 3; ++q) {
            const float left = 5.0f * static_cast<float>(q) - 0.5f, top = tops[q] - 0.5f;
            quads[4 * q] = {left, top, 0, colours[q], 0, 0};
            quads[4 * q + 1] = {left + 5, top, 0, colours[q], 1, 0};
            quads[4 * q + 2] = {left, top + 5, 0, colours[q], 0, 1};
            quads[4 * q + 3] = {left + 5, top + 5, 0, colours[q], 1, 1};
        }
        BYTE* data = nullptr;
        ASSERT_EQ(vertices->Lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
        std::memcpy(data, quads, sizeof quads);
        vertices->Unlock();
    }

    // Quad q through the indices of the second quad of the index buffer.
    void DrawQuadOfBuffer(int q)
    {
        device->SetIndices(indices, static_cast<UINT>(4 * q));
        ASSERT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 6, 2), D3D_OK);
    }

    IDirect3DVertexBuffer8* vertices = nullptr;
    IDirect3DIndexBuffer8* indices = nullptr;
};

TEST_P(UploadBuffer, EachDrawReadsTheContentsOfItsTime)
{
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    const float rowZero[3] = {0, 0, 0};
    const DWORD first[3] = {kRed, kGreen, kBlue};
    Fill(rowZero, first);
    DrawQuadOfBuffer(2); // the end of the buffer first, then its start
    DrawQuadOfBuffer(0);
    const float moved[3] = {0, 0, 8};
    const DWORD second[3] = {kRed, kGreen, kWhite};
    Fill(moved, second);
    DrawQuadOfBuffer(2);
    DrawQuadOfBuffer(1);
    ASSERT_EQ(device->EndScene(), D3D_OK);

    struct Expected {
        UINT x, y;
        DWORD colour;
    };
    for (const Expected& e : {Expected{2, 2, kRed}, Expected{7, 2, kGreen}, Expected{12, 2, kBlue},
                              Expected{12, 10, kWhite}, Expected{7, 10, 0xFF000000}})
        EXPECT_EQ(Pixel(e.x, e.y) | 0xFF000000, e.colour) << e.x << ", " << e.y;
}

INSTANTIATE_TEST_SUITE_P(PaintedAtOnceOrWhenRead, UploadBuffer, ::testing::Bool());

} // namespace
