/*
 * Sets up and tears down the canvas, hidden window and shader manager for the device tests. SDL
 * starts first, then the canvas, the device and the shader manager.
 */
#include "Engine/Win32/devicefixture.h"
#include "support/canvas/canvasfixture.h"

#include <SDL2/SDL.h>

#include <cstdlib>

void DeviceTest::SetUp()
{
    // The final 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
}

void DeviceTest::MakeCanvas(const port::d3d8::AdapterDescription* adapter)
{
    if (adapter)
        port::d3d8::SetAdapterDescription(*adapter);
    canvas = std::make_unique<CanvasDX>();
    canvas->Init(nullptr);
}

void DeviceTest::TearDown()
{
    ReleaseCanvasAndWindow(shaders, canvas, record);
}

void DeviceTest::OpenDevice(std::uint32_t width, std::uint32_t height)
{
    if (!canvas)
        MakeCanvas();
    CreateWindowedDevice(*canvas, record, settings, width, height);
    // A fatal assertion in a helper returns from that helper alone, so this stops before shaders
    // are made without a device.
    if (HasFatalFailure())
        return;
    shaders = std::make_unique<ShaderManagerDX>();
}

std::vector<DWORD> DeviceTest::ReadBackBuffer()
{
    return ReadBackBufferOf(canvas->GetDevice());
}
