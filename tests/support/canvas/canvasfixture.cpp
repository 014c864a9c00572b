/*
 * Gives canvas tests an SDL video session, a hidden window with a device, and ways to read back
 * what was drawn or called. SetUp only starts SDL and makes the canvas; a test that draws calls
 * OpenDevice first, since the shaders and the back buffer need the device. TearDown hands
 * everything to ReleaseCanvasAndWindow, which also works when no device was opened.
 */
#include "support/canvas/canvasfixture.h"

#include "Strevan/Resources/resourceloader.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

void CanvasTest::SetUp()
{
    // The last argument 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    canvas = std::make_unique<CanvasDX>();
    canvas->Init(&window);
}

void CanvasTest::TearDown()
{
    port::d3d8::StopRecording();
    port::d3d8::TakeRecordedCalls();
    ReleaseCanvasAndWindow(shaders, canvas, record);
}

// The assertions return from this function only, so a caller must test for a fatal failure before
// it uses the device.
void CreateWindowedDevice(CanvasDX& canvas, WindowRecord& record, DisplaySettings& settings, std::uint32_t width,
                          std::uint32_t height)
{
    record.sdlWindow = SDL_CreateWindow("canvas", 0, 0, static_cast<int>(width), static_cast<int>(height),
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(record.sdlWindow, nullptr) << SDL_GetError();
    settings.width = width;
    settings.height = height;
    settings.vertexProcessing = DisplaySettings::hardwareVertexProcessing;
    canvas.InitPresentParams(&record);
    ASSERT_TRUE(canvas.ChooseDisplayMode(settings));
    canvas.SetPresentParams(settings);
    canvas.CreateDevice(&record, &settings);
    ASSERT_NE(canvas.GetDevice(), nullptr);
}

// The order matters: resources and shaders go before the canvas that holds their device, then the
// window, and SDL last. GoogleTest calls TearDown even after SetUp fails, so the pointers and the
// window may still be null here.
void ReleaseCanvasAndWindow(std::unique_ptr<ShaderManagerDX>& shaders, std::unique_ptr<CanvasDX>& canvas,
                            WindowRecord& record)
{
    ResourceLoader::Instance()->UnloadAll();
    shaders.reset();
    canvas.reset();
    if (record.sdlWindow)
        SDL_DestroyWindow(record.sdlWindow);
    record.sdlWindow = nullptr;
    port::d3d8::ClearAdapterDescription();
    SDL_Quit();
}

void CanvasTest::OpenDevice(std::uint32_t width, std::uint32_t height)
{
    CreateWindowedDevice(*canvas, record, settings, width, height);
    if (HasFatalFailure())
        return;
    shaders = std::make_unique<ShaderManagerDX>();
    shaders->SetDevice(canvas->GetDevice());
    canvas->Init(&window);
}

std::vector<DWORD> ReadBackBufferOf(IDirect3DDevice8* device)
{
    IDirect3DSurface8* target = nullptr;
    // EXPECT is used because ASSERT can't return from a function that has a result.
    EXPECT_EQ(device->GetRenderTarget(&target), D3D_OK);
    D3DSURFACE_DESC desc{};
    target->GetDesc(&desc);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(target->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    std::vector<DWORD> pixels(desc.Width * desc.Height);
    // Copies row by row, since the pitch of the locked surface may exceed the width * 4 bytes of
    // its pixels.
    for (UINT row = 0; row < desc.Height; ++row)
        std::memcpy(pixels.data() + row * desc.Width, static_cast<BYTE*>(locked.pBits) + row * locked.Pitch,
                    desc.Width * 4);
    target->UnlockRect();
    // GetRenderTarget added a reference, which must be given back.
    target->Release();
    return pixels;
}

std::vector<DWORD> CanvasTest::ReadBackBuffer()
{
    return ReadBackBufferOf(canvas->GetDevice());
}

std::vector<std::string> CanvasTest::TakeCallNames()
{
    std::vector<std::string> names;
    for (const port::d3d8::RecordedCall& call : port::d3d8::TakeRecordedCalls())
        names.push_back(call.name);
    return names;
}

std::vector<std::string> CanvasTest::TakeCalls()
{
    std::vector<std::string> calls;
    for (const port::d3d8::RecordedCall& call : port::d3d8::TakeRecordedCalls())
        calls.push_back(port::d3d8::ToString(call));
    return calls;
}

::testing::AssertionResult ColoursNear(DWORD expected, DWORD actual, int tolerance)
{
    // Shifts 0, 8 and 16 cover blue, green and red; the top byte, alpha, is not compared.
    for (int shift = 0; shift < 24; shift += 8) {
        // The casts to int allow negative differences, where unsigned values would wrap: 0x10
        // against 0x13 gives -3, which passes with tolerance 3 and fails with 2.
        const int difference = static_cast<int>(expected >> shift & 0xFF) - static_cast<int>(actual >> shift & 0xFF);
        if (difference > tolerance || difference < -tolerance)
        {
            char text[64];
            std::snprintf(text, sizeof text, "expected RGB 0x%06X, got 0x%06X", expected & 0xFFFFFF, actual & 0xFFFFFF);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}
