// Painting only what is read: the back buffer, when it is read, holds the pixels painting
// every clear and draw at once would have given, and nothing unread is painted.
#include "Port/d3d8/d3d8hooks.h"
#include "Port/d3d8/devicefixture.h"

namespace {

using port::d3d8::CountLiveGlObjects;
using port::d3d8::CountPaintedDraws;
using port::d3d8::SetPaintOnlyWhatIsRead;

constexpr int kDrawsAFrame = 3;

class PaintOnlyWhatIsRead : public DeviceTest {
protected:
    void Present() { ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK); }

    void Clear(DWORD rectCount, const D3DRECT* rects, D3DCOLOR colour)
    {
        ASSERT_EQ(device->Clear(rectCount, rects, D3DCLEAR_TARGET, colour, 1.0f, 0), D3D_OK);
    }

    // Cleared whole and in a corner; a textured quad, the texture given new pixels and
    // drawn again, then let go of; a half-transparent quad over both. Every quad's
    // buffers are let go of right after its draw.
    void DrawFrame(D3DCOLOR background)
    {
        Clear(0, nullptr, background);
        const D3DRECT corner{0, 0, 4, 4};
        Clear(1, &corner, 0xFF0000FF);
        UsePixelProjection();
        IDirect3DTexture8* texture = MakeTexture(1, 1, {0xFF20C040});
        device->SetTexture(0, texture);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        DrawQuad(2, 2, 8, 8, 0xFFFFFFFF);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        *static_cast<DWORD*>(locked.pBits) = 0xFFC04020;
        texture->UnlockRect(0);
        DrawQuad(8, 8, 14, 14, 0xFFFFFFFF);
        device->SetTexture(0, nullptr);
        texture->Release();

        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        DrawQuad(4, 0, 12, 16, 0x80FFFFFF);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        Present();
    }
};

TEST_F(PaintOnlyWhatIsRead, ReadPixelsAreThoseOfPaintingEveryDraw)
{
    DrawFrame(0xFF404040);
    const std::vector<DWORD> paintedAtOnce = ReadBackBuffer();
    const int glObjects = CountLiveGlObjects(device);
    Clear(0, nullptr, 0xFFFF00FF);

    SetPaintOnlyWhatIsRead(true);
    const int painted = CountPaintedDraws(device);
    DrawFrame(0xFF404040);
    EXPECT_EQ(CountPaintedDraws(device), painted);
    EXPECT_EQ(ReadBackBuffer(), paintedAtOnce);
    EXPECT_EQ(CountPaintedDraws(device), painted + kDrawsAFrame);
    // The names the queued draws held are gone once they are painted.
    EXPECT_EQ(CountLiveGlObjects(device), glObjects);
}

TEST_F(PaintOnlyWhatIsRead, OnlyTheFrameReadIsPainted)
{
    SetPaintOnlyWhatIsRead(true);
    for (const D3DCOLOR background : {0xFF102030u, 0xFF405060u, 0xFF708090u})
        DrawFrame(background);
    EXPECT_EQ(CountPaintedDraws(device), 0);
    EXPECT_EQ(Pixel(15, 0) & 0xFFFFFF, 0x708090u);
    EXPECT_EQ(CountPaintedDraws(device), kDrawsAFrame);
}

TEST_F(PaintOnlyWhatIsRead, DrawsAfterAReadLandOnWhatWasRead)
{
    SetPaintOnlyWhatIsRead(true);
    Clear(0, nullptr, 0xFF000000);
    UsePixelProjection();
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    DrawQuad(0, 0, 8, 16, 0xFFFF0000);
    EXPECT_EQ(Pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    DrawQuad(8, 0, 16, 16, 0xFF00FF00);
    const std::vector<DWORD> pixels = ReadBackBuffer();
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(pixels[15] & 0xFFFFFF, 0x00FF00u);

    // Writing the back buffer paints what waits first, so the write lands on top.
    DrawQuad(0, 0, 16, 16, 0xFF0000FF);
    WriteBackBufferPixel(3, 2, 0xFF123456);
    EXPECT_EQ(Pixel(3, 2) & 0xFFFFFF, 0x123456u);
    EXPECT_EQ(Pixel(4, 2) & 0xFFFFFF, 0x0000FFu);
}

} // namespace
