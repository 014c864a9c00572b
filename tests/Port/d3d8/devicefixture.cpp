/*
 * Gives each device test a hidden SDL window with a Direct3D 8 device on it, along with helpers
 * that draw in pixel coordinates and read or write the back buffer. OpenDevice fills in the
 * window, device and size members that the helpers rely on, so it has to succeed before they are
 * used. CloseDevice undoes it and may be followed by another OpenDevice within the same test. A
 * global environment holds SDL's video for the whole run.
 */
#include "Port/d3d8/devicefixture.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

// A window size of zero or less falls back to the back buffer's size, so the picture is shown
// unscaled unless a test asks otherwise. A failed ASSERT returns from here with the later members
// unset, which CloseDevice allows for.
void DeviceTest::OpenDevice(UINT backWidth, UINT backHeight, int windowWidth, int windowHeight)
{
    // The last argument of 0 keeps a driver already chosen in the environment. It must be set
    // before SDL's video starts, which is when SDL reads it.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window.sdlWindow = SDL_CreateWindow("test", 0, 0, windowWidth > 0 ? windowWidth : static_cast<int>(backWidth),
                                        windowHeight > 0 ? windowHeight : static_cast<int>(backHeight),
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window.sdlWindow, nullptr) << SDL_GetError();
    direct3d = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(direct3d, nullptr);
    D3DDISPLAYMODE desktop{};
    ASSERT_EQ(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop), D3D_OK);
    parameters = {};
    parameters.BackBufferWidth = backWidth;
    parameters.BackBufferHeight = backHeight;
    // A windowed device draws onto the desktop, so the back buffer takes the desktop's format.
    parameters.BackBufferFormat = desktop.Format;
    parameters.BackBufferCount = 1;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = &window;
    parameters.Windowed = TRUE;
    ASSERT_EQ(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &window,
                                     D3DCREATE_MULTITHREADED | D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                                     &device),
              D3D_OK);
    // UsePixelProjection and Pixel calculate with this size, so it has to match the back buffer.
    width = backWidth;
    height = backHeight;
}

// Releases in the reverse order of creation, so the window outlasts the device that presents to
// it. Clearing the pointers lets TearDown call this again after a test has closed or released its
// device itself.
void DeviceTest::CloseDevice()
{
    if (device)
        device->Release();
    if (direct3d)
        direct3d->Release();
    if (window.sdlWindow)
        SDL_DestroyWindow(window.sdlWindow);
    device = nullptr;
    direct3d = nullptr;
    window.sdlWindow = nullptr;
    // SDL counts these calls, so this only takes back the count added by OpenDevice.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void DeviceTest::TearDown()
{
    CloseDevice();
}

// Expects four bytes per texel and at least textureWidth * textureHeight colours, top row first.
// The caller owns the returned reference. The checks are EXPECTs because gtest's ASSERTs cannot be
// used in a function that returns a value.
IDirect3DTexture8* DeviceTest::MakeTexture(UINT textureWidth, UINT textureHeight, const std::vector<DWORD>& argb,
                                           D3DPOOL pool, D3DFORMAT format)
{
    IDirect3DTexture8* texture = nullptr;
    EXPECT_EQ(device->CreateTexture(textureWidth, textureHeight, 1, 0, format, pool, &texture), D3D_OK);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Copied row by row, since the pitch may be larger than the row's own bytes.
    for (UINT row = 0; row < textureHeight; ++row)
        std::memcpy(static_cast<BYTE*>(locked.pBits) + row * static_cast<UINT>(locked.Pitch),
                    argb.data() + row * textureWidth, textureWidth * 4);
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    return texture;
}

void DeviceTest::UsePixelProjection()
{
    D3DMATRIX identity{};
    D3DMATRIX projection{};
    for (int i = 0; i < 4; ++i)
        identity.m[i][i] = 1;
    // Maps pixels to clip space with y pointing down. For a width of 16, x = 0 goes to -1 and x =
    // 16 to 2 - 1 = 1; for y, 0 goes to 1 and the height to -1.
    projection.m[0][0] = 2.0f / static_cast<float>(width);
    projection.m[1][1] = -2.0f / static_cast<float>(height);
    projection.m[2][2] = 1;
    projection.m[3][0] = -1;
    projection.m[3][1] = 1;
    projection.m[3][3] = 1;
    ASSERT_EQ(device->SetTransform(D3DTS_VIEW, &identity), D3D_OK);
    ASSERT_EQ(device->SetTransform(D3DTS_PROJECTION, &projection), D3D_OK);
}

// Opens a scene of its own, so it must not be called between BeginScene and EndScene. The
// coordinates are pixels only once UsePixelProjection has been called.
void DeviceTest::DrawQuad(float left, float top, float right, float bottom, DWORD diffuse, float u1, float v1)
{
    // Direct3D 8 puts pixel centres at whole coordinates. Moved by half a pixel, a quad from 0 to
    // 16 spans -0.5 to 15.5 and covers exactly pixels 0 to 15, with texels lined up to pixels.
    const TestVertex vertices[4] = {{left - 0.5f, top - 0.5f, 0, diffuse, 0, 0},
                                    {right - 0.5f, top - 0.5f, 0, diffuse, u1, 0},
                                    {left - 0.5f, bottom - 0.5f, 0, diffuse, 0, v1},
                                    {right - 0.5f, bottom - 0.5f, 0, diffuse, u1, v1}};
    // Both triangles run clockwise on screen, so the default culling keeps them.
    const WORD indices[6] = {0, 1, 2, 2, 1, 3};
    IDirect3DVertexBuffer8* vertexBuffer = nullptr;
    IDirect3DIndexBuffer8* indexBuffer = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(sizeof vertices, D3DUSAGE_WRITEONLY, kTestVertexFormat, D3DPOOL_MANAGED,
                                         &vertexBuffer),
              D3D_OK);
    ASSERT_EQ(device->CreateIndexBuffer(sizeof indices, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                        &indexBuffer),
              D3D_OK);
    BYTE* data = nullptr;
    ASSERT_EQ(vertexBuffer->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, vertices, sizeof vertices);
    vertexBuffer->Unlock();
    ASSERT_EQ(indexBuffer->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, indices, sizeof indices);
    indexBuffer->Unlock();

    EXPECT_EQ(device->SetStreamSource(0, vertexBuffer, sizeof(TestVertex)), D3D_OK);
    EXPECT_EQ(device->SetVertexShader(kTestVertexFormat), D3D_OK);
    EXPECT_EQ(device->SetIndices(indexBuffer, 0), D3D_OK);
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3D_OK);
    EXPECT_EQ(device->EndScene(), D3D_OK);
    // The device references bound buffers, so they are unbound to let the releases below free
    // them.
    device->SetStreamSource(0, nullptr, 0);
    device->SetIndices(nullptr, 0);
    vertexBuffer->Release();
    indexBuffer->Release();
}

// Returns the pixels tightly packed, top row first, so that (x, y) is at y * width + x. The size
// comes from the surface itself, not from the fixture's members.
std::vector<DWORD> DeviceTest::ReadBackBuffer()
{
    IDirect3DSurface8* target = nullptr;
    EXPECT_EQ(device->GetRenderTarget(&target), D3D_OK);
    D3DSURFACE_DESC desc{};
    EXPECT_EQ(target->GetDesc(&desc), D3D_OK);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(target->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    std::vector<DWORD> pixels(desc.Width * desc.Height);
    for (UINT row = 0; row < desc.Height; ++row)
        std::memcpy(pixels.data() + row * desc.Width,
                    static_cast<BYTE*>(locked.pBits) + row * static_cast<UINT>(locked.Pitch), desc.Width * 4);
    target->UnlockRect();
    // A target still held would make a later Reset fail.
    target->Release();
    return pixels;
}

DWORD DeviceTest::Pixel(UINT x, UINT y)
{
    // Reads the whole back buffer for one pixel; a test that needs many should call ReadBackBuffer
    // once.
    return ReadBackBuffer()[y * width + x];
}

void DeviceTest::WriteBackBufferPixel(LONG x, LONG y, DWORD argb)
{
    IDirect3DSurface8* target = nullptr;
    ASSERT_EQ(device->GetRenderTarget(&target), D3D_OK);
    D3DLOCKED_RECT locked{};
    // Right and bottom are exclusive, so this locks a single pixel and pBits points straight at
    // it.
    const RECT pixel{x, y, x + 1, y + 1};
    ASSERT_EQ(target->LockRect(&locked, &pixel, 0), D3D_OK);
    *static_cast<DWORD*>(locked.pBits) = argb;
    target->UnlockRect();
    target->Release();
}

::testing::AssertionResult ColoursNear(DWORD expected, DWORD actual, int tolerance)
{
    // Compares blue, green and red, leaving alpha out. The tolerance is inclusive: with 2, 0x40
    // matches 0x42 but not 0x43.
    for (int shift = 0; shift < 24; shift += 8) {
        const int difference = static_cast<int>(expected >> shift & 0xFF) - static_cast<int>(actual >> shift & 0xFF);
        if (difference > tolerance || difference < -tolerance)
            return ::testing::AssertionFailure()
                   << std::hex << "expected RGB 0x" << (expected & 0xFFFFFF) << ", got 0x" << (actual & 0xFFFFFF);
    }
    return ::testing::AssertionSuccess();
}

namespace {

// SDL's video stays up across the tests. Mesa's driver stays loaded after SDL lets go
// of it, so that the leak checker can name the driver in the stacks of the memory it keeps.
class SdlVideoEnvironment : public ::testing::Environment {
public:
    // Takes one count on SDL's video before the first test. Opening a device makes it two and
    // closing brings it back to one, so video never shuts down between tests.
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // RTLD_NODELETE keeps the library mapped for the life of the process. The result is not
        // checked, so the tests still run where the file does not exist.
        dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

// Initialised before main, so the environment is registered by the time the tests run. gtest takes
// ownership of it and deletes it, so nothing here may.
const auto* const sdlVideo = ::testing::AddGlobalTestEnvironment(new SdlVideoEnvironment);

} // namespace
