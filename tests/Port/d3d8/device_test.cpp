// The device's objects, threads, loss and the test hooks.
#include "Port/d3d8/d3d8hooks.h"
#include "Port/d3d8/devicefixture.h"
#include "Port/d3d8/gl.h"

#include <thread>

namespace {

using port::d3d8::CountLiveDefaultPoolObjects;
using port::d3d8::CountLiveGlObjects;

class Direct3DDevice8 : public DeviceTest {
protected:
    // Covers the whole back buffer with the texture. SELECTARG1 takes the texture's colour alone,
    // so a pixel read back can be compared directly with a texel.
    void DrawTextured(IDirect3DTexture8* texture)
    {
        UsePixelProjection();
        device->SetTexture(0, texture);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        DrawQuad(0, 0, static_cast<float>(width), static_cast<float>(height), 0xFFFFFFFF);
        // A bound texture is referenced by the device. Unbinding it leaves the test holding the
        // last reference, which the tests that count GL objects after Release depend on.
        device->SetTexture(0, nullptr);
    }
};

TEST_F(Direct3DDevice8, TextureFilledOnAnotherThreadDrawsAndItsGlTextureGoesAtPresent)
{
    IDirect3DTexture8* texture = nullptr;
    // An ASSERT inside the lambda leaves only the lambda, so the pointer is checked again after
    // the join.
    std::thread loader([&] {
        ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (int i = 0; i < 4; ++i)
            static_cast<DWORD*>(locked.pBits)[i] = 0xFF20C040;
        texture->UnlockRect(0);
    });
    loader.join();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(CountLiveGlObjects(device), 0); // nothing on the GL side before it is drawn

    DrawTextured(texture);
    EXPECT_TRUE(ColoursNear(0x20C040, Pixel(3, 3)));
    // Drawing may create other GL objects too, so the later checks compare against this count and
    // not against fixed numbers.
    const int withTexture = CountLiveGlObjects(device);
    EXPECT_GE(withTexture, 1);

    // Joined at once, so the Release has finished before the count is taken.
    std::thread([&] { texture->Release(); }).join();
    EXPECT_EQ(CountLiveGlObjects(device), withTexture); // queued, not deleted off the device thread
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(CountLiveGlObjects(device), withTexture - 1);
}

TEST_F(Direct3DDevice8, ReleaseOnTheDeviceThreadDeletesAtOnce)
{
    IDirect3DTexture8* texture = MakeTexture(1, 1, {0xFFFFFFFF});
    DrawTextured(texture);
    const int withTexture = CountLiveGlObjects(device);
    texture->Release();
    // No Present is needed here: on the device's own thread the count drops as soon as Release
    // returns.
    EXPECT_EQ(CountLiveGlObjects(device), withTexture - 1);
}

TEST_F(Direct3DDevice8, LossThenResetOnceDefaultObjectsAreGone)
{
    // The managed texture is kept across the reset and drawn afterwards without being filled
    // again, while the default-pool buffer has to be released first.
    IDirect3DTexture8* managed = MakeTexture(1, 1, {0xFF0080FF});
    IDirect3DVertexBuffer8* dynamic = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(96, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, kTestVertexFormat,
                                         D3DPOOL_DEFAULT, &dynamic),
              D3D_OK);
    EXPECT_EQ(CountLiveDefaultPoolObjects(device), 1);

    // The 2 is how many polls report the loss. TestCooperativeLevel and Present below use up one
    // each, and from then on the device answers that it can be reset.
    port::d3d8::LoseDevice(device, 2);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICENOTRESET);

    // Reset takes a pointer it may write through, so it gets a copy and the fixture's parameters
    // stay as they were.
    D3DPRESENT_PARAMETERS request = parameters;
    // Refused because the default-pool buffer is still alive. The failed call changes nothing: the
    // device still waits for a reset.
    EXPECT_EQ(device->Reset(&request), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    dynamic->Release();
    EXPECT_EQ(CountLiveDefaultPoolObjects(device), 0);
    ASSERT_EQ(device->Reset(&request), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);

    DrawTextured(managed);
    EXPECT_TRUE(ColoursNear(0x0080FF, Pixel(8, 8)));
    managed->Release();
}

TEST_F(Direct3DDevice8, ResetWhileStillLostOrWithARenderTargetHeldFails)
{
    D3DPRESENT_PARAMETERS request = parameters;
    // One poll of loss. The refused Reset does not use it up, since TestCooperativeLevel still
    // reports the device lost after it; that call then does.
    port::d3d8::LoseDevice(device, 1);
    EXPECT_EQ(device->Reset(&request), D3DERR_DEVICELOST);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);

    // GetRenderTarget hands out a reference, and holding one blocks Reset just as a live
    // default-pool object does.
    IDirect3DSurface8* target = nullptr;
    device->GetRenderTarget(&target);
    EXPECT_EQ(device->Reset(&request), D3DERR_INVALIDCALL);
    target->Release();

    request.BackBufferWidth = 8;
    request.BackBufferHeight = 4;
    ASSERT_EQ(device->Reset(&request), D3D_OK);
    // The target is fetched again after the reset, to show that the new back buffer has the
    // requested size.
    device->GetRenderTarget(&target);
    D3DSURFACE_DESC desc{};
    target->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 8u);
    EXPECT_EQ(desc.Height, 4u);
    target->Release();
}

TEST_F(Direct3DDevice8, PresentKeepsThePicturesAspectBetweenBlackBars)
{
    // OpenDevice overwrites the window, direct3d and device members, so the fixture's first device
    // is closed before another is opened.
    CloseDevice();
    // Scaled to the full height of 400, the width is 400 * 1280 / 768 = 666.7, rounded to 667. The
    // remaining 333 columns leave 166 on the left, so the last picture column is 166 + 667 - 1 =
    // 832.
    OpenDevice(1280, 768, 1000, 400); // the picture: 667 x 400 at x 166-832
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF20C040, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0); // what the window shows
    struct Case {
        int x, y;
        DWORD rgb;
    };
    // The points sit on both sides of each edge, 165 and 166, then 832 and 833. Rows 0 and 399
    // show that there are no bars above or below.
    for (const Case& c : {Case{0, 200, 0}, Case{165, 200, 0}, Case{166, 200, 0x20C040}, Case{500, 0, 0x20C040},
                          Case{500, 399, 0x20C040}, Case{832, 200, 0x20C040}, Case{833, 200, 0}, Case{999, 399, 0}}) {
        DWORD pixel = 0;
        // GL counts rows from the bottom, so row 0 of the window is read at 399. BGRA with the
        // reversed packed type gives 0xAARRGGBB, the same layout as a D3D colour.
        glReadPixels(c.x, 400 - 1 - c.y, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &pixel);
        EXPECT_EQ(pixel & 0xFFFFFF, c.rgb) << c.x << ", " << c.y;
    }
}

TEST_F(Direct3DDevice8, PresentAtItsOwnSizeShowsEveryPixelAsItIs)
{
    // Red grows by 16 with each pixel while green and blue stay fixed: i = 3 gives 0xFF3080FF.
    // Single pixels would show up any smoothing or shift by one.
    for (LONG i = 0; i < 16; ++i) // a diagonal of single pixels and a stripe on black
        WriteBackBufferPixel(i, i, 0xFF000000 | static_cast<DWORD>(i * 16) << 16 | 0x80FF);
    // The right and bottom edges are exclusive, so this fills row 12 only, including the
    // diagonal's pixel on that row.
    const D3DRECT stripe{0, 12, 16, 13};
    ASSERT_EQ(device->Clear(1, &stripe, D3DCLEAR_TARGET, 0xFF20C040, 1.0f, 0), D3D_OK);
    // Taken before Present, as the reference for what the window should show.
    const std::vector<DWORD> picture = ReadBackBuffer();
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0); // what the window shows
    std::vector<DWORD> shown(16 * 16);
    glReadPixels(0, 0, 16, 16, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, shown.data());
    // GL returns the bottom row first, so picture row y is found at shown row 15 - y. Alpha is
    // masked off, as only the colour matters.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(shown[(15 - y) * 16 + x] & 0xFFFFFF, picture[y * 16 + x] & 0xFFFFFF) << x << ", " << y;
}

TEST_F(Direct3DDevice8, BackBufferKeepsItsPixelsUntilTheNextClear)
{
    const D3DRECT left{0, 0, 8, 16};
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    // The second clear turns only columns 0 to 7 red. The samples below take the first and last
    // pixel of the top row and column 7 of the bottom row, the red half's far corner.
    device->Clear(1, &left, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFF0000, 1.0f, 0);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    const std::vector<DWORD> pixels = ReadBackBuffer();
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(pixels[15] & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(pixels[15 * 16 + 7] & 0xFFFFFF, 0xFF0000u);
    // A count of one with no rectangle to go with it is refused.
    EXPECT_EQ(device->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
}

TEST_F(Direct3DDevice8, DrawsOnlyInsideAScene)
{
    // Room for exactly one triangle. The vertices are never filled in, since only the return codes
    // are checked.
    IDirect3DVertexBuffer8* buffer = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(3 * sizeof(TestVertex), 0, kTestVertexFormat, D3DPOOL_MANAGED, &buffer),
              D3D_OK);
    device->SetStreamSource(0, buffer, sizeof(TestVertex));
    device->SetVertexShader(kTestVertexFormat);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->EndScene(), D3DERR_INVALIDCALL);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(device->BeginScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
    // Starting at vertex 1 would need vertices 1 to 3, and the buffer ends at 2.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 1, 1), D3DERR_INVALIDCALL); // past the buffer
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 3, 0, 1), D3DERR_INVALIDCALL); // no indices
    EXPECT_EQ(device->EndScene(), D3D_OK);
    device->SetStreamSource(0, nullptr, 0);
    buffer->Release();
}

TEST_F(Direct3DDevice8, BufferCreationAndLocks)
{
    IDirect3DVertexBuffer8* vertices = nullptr;
    IDirect3DIndexBuffer8* indices = nullptr;
    // Three refusals in turn: dynamic usage in the managed pool, a length of zero, and an index
    // buffer with a colour format.
    EXPECT_EQ(device->CreateVertexBuffer(64, D3DUSAGE_DYNAMIC, kTestVertexFormat, D3DPOOL_MANAGED, &vertices),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device->CreateVertexBuffer(0, 0, kTestVertexFormat, D3DPOOL_MANAGED, &vertices), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->CreateIndexBuffer(64, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &indices), D3DERR_INVALIDCALL);
    ASSERT_EQ(device->CreateIndexBuffer(64, 0, D3DFMT_INDEX32, D3DPOOL_DEFAULT, &indices), D3D_OK);
    BYTE* data = nullptr;
    // Offset 60 plus 4 bytes just reaches the end of the 64; plus 8 would end at 68.
    EXPECT_EQ(indices->Lock(60, 4, &data, 0), D3D_OK);
    EXPECT_EQ(indices->Lock(60, 8, &data, 0), D3DERR_INVALIDCALL);
    // The refused lock is not counted, so a single Unlock balances the buffer and the next one
    // fails.
    EXPECT_EQ(indices->Unlock(), D3D_OK);
    EXPECT_EQ(indices->Unlock(), D3DERR_INVALIDCALL);
    indices->Release();
}

TEST_F(Direct3DDevice8, TextureLocksAndDescriptions)
{
    IDirect3DTexture8* texture = nullptr;
    EXPECT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &texture), D3DERR_INVALIDCALL);
    // A width of 8192 is too large for a managed texture but allowed in the scratch pool, whose
    // textures are not bound by the device's limits.
    EXPECT_EQ(device->CreateTexture(8192, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3DERR_INVALIDCALL);
    ASSERT_EQ(device->CreateTexture(8192, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &texture), D3D_OK);
    texture->Release();
    // Asked for with 0 levels, the texture still has level 0 alone, as the failing GetLevelDesc(1)
    // shows.
    ASSERT_EQ(device->CreateTexture(8, 4, 0, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &texture), D3D_OK);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 8u);
    EXPECT_EQ(desc.Height, 4u);
    EXPECT_EQ(desc.Format, D3DFMT_R5G6B5);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(texture->GetLevelDesc(1, &desc), D3DERR_INVALIDCALL);

    D3DLOCKED_RECT whole{};
    D3DLOCKED_RECT part{};
    ASSERT_EQ(texture->LockRect(0, &whole, nullptr, D3DLOCK_READONLY), D3D_OK);
    // Eight texels of two bytes each make a row of 16 bytes.
    EXPECT_EQ(whole.Pitch, 16);
    EXPECT_EQ(texture->LockRect(0, &part, nullptr, 0), D3DERR_INVALIDCALL); // already locked
    texture->UnlockRect(0);
    const RECT area{2, 1, 6, 3};
    ASSERT_EQ(texture->LockRect(0, &part, &area, 0), D3D_OK);
    // A partial lock points at the area's top left texel: one row of 16 bytes plus two texels of 2
    // bytes, 20 in all. The pointer from the earlier lock is used only for its address.
    EXPECT_EQ(static_cast<BYTE*>(part.pBits) - static_cast<BYTE*>(whole.pBits), 1 * 16 + 2 * 2);
    texture->UnlockRect(0);
    // Right edge 9 lies beyond the width of 8. The failed lock leaves nothing locked, so the
    // Unlock after it fails too.
    const RECT outside{6, 0, 9, 4};
    EXPECT_EQ(texture->LockRect(0, &part, &outside, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(texture->UnlockRect(0), D3DERR_INVALIDCALL);
    texture->Release();
}

TEST_F(Direct3DDevice8, ImageSurfaceForTheCursor)
{
    IDirect3DSurface8* image = nullptr;
    ASSERT_EQ(device->CreateImageSurface(32, 32, D3DFMT_A8R8G8B8, &image), D3D_OK);
    D3DSURFACE_DESC desc{};
    image->GetDesc(&desc);
    EXPECT_EQ(desc.Pool, D3DPOOL_SYSTEMMEM);
    EXPECT_EQ(CountLiveDefaultPoolObjects(device), 0);
    // The image has columns 0 to 31, so a hot spot at x = 32 is one past the end.
    EXPECT_EQ(device->SetCursorProperties(32, 0, image), D3DERR_INVALIDCALL); // hot spot outside
    image->Release();
    ASSERT_EQ(device->CreateImageSurface(32, 32, D3DFMT_R5G6B5, &image), D3D_OK);
    EXPECT_EQ(device->SetCursorProperties(0, 0, image), D3DERR_INVALIDCALL); // not 32-bit ARGB
    image->Release();
    // ShowCursor returns the previous state, so the first call reports hidden and the second
    // shown.
    EXPECT_EQ(device->ShowCursor(TRUE), FALSE);
    EXPECT_EQ(device->ShowCursor(FALSE), TRUE);
}

TEST_F(Direct3DDevice8, WritingTheRenderTargetChangesTheBackBuffer)
{
    WriteBackBufferPixel(3, 2, 0xFF123456);
    EXPECT_EQ(Pixel(3, 2) & 0xFFFFFF, 0x123456u);
}

TEST_F(Direct3DDevice8, RecorderSeesCallsWithTheirArguments)
{
    port::d3d8::StartRecording();
    D3DMATRIX view{};
    // A translation in the fourth row tells the rows from the columns: in the recorded call -640
    // must come as the thirteenth matrix element.
    view.m[3][0] = -640;
    view.m[0][0] = view.m[1][1] = view.m[2][2] = view.m[3][3] = 1;
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTexture(3, nullptr);
    device->SetTransform(D3DTS_VIEW, &view);
    port::d3d8::StopRecording();
    // Made after the recording has stopped, so it must not appear among the four calls.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);

    const std::vector<port::d3d8::RecordedCall> calls = port::d3d8::TakeRecordedCalls();
    ASSERT_EQ(calls.size(), 4u);
    // Arguments are recorded as plain numbers: 27 is D3DRS_ALPHABLENDENABLE, and in the last call
    // the leading 2 is D3DTS_VIEW.
    EXPECT_EQ(calls[0], (port::d3d8::RecordedCall{"SetRenderState", {27, 1}}));
    EXPECT_EQ(ToString(calls[1]), "SetTextureStageState(0, 1, 1)");
    EXPECT_EQ(ToString(calls[2]), "SetTexture(3)");
    EXPECT_EQ(ToString(calls[3]), "SetTransform(2, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -640, 0, 0, 1)");
}

TEST_F(Direct3DDevice8, ObjectsOutliveTheDevice)
{
    IDirect3DTexture8* texture = MakeTexture(1, 1, {0xFFFFFFFF});
    // Drawn first, so that the texture has a GL side by the time the device goes.
    DrawTextured(texture);
    device->Release();
    // Cleared so that CloseDevice does not release the device a second time during TearDown.
    device = nullptr;
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(*static_cast<DWORD*>(locked.pBits), 0xFFFFFFFFu);
    texture->UnlockRect(0);
    texture->Release();
}

} // namespace
