#include "Engine/Win32/devicefixture.h"
#include "support/canvas/canvasfixture.h"

#include "Strevan/Resources/resourceloader.h"
#include "support/gldriver.h"

#include <SDL2/SDL.h>

#include <cstdlib>

void DeviceTest::SetUp()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    KeepGlDriverLoaded();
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
    // The shared buffers go before the device they were made on.
    ResourceLoader::Instance()->UnloadAll();
    shaders.reset();
    canvas.reset();
    if (record.sdlWindow)
        SDL_DestroyWindow(record.sdlWindow);
    port::d3d8::ClearAdapterDescription();
    SDL_Quit();
}

void DeviceTest::OpenDevice(std::uint32_t width, std::uint32_t height)
{
    if (!canvas)
        MakeCanvas();
    record.sdlWindow = SDL_CreateWindow("device", 0, 0, static_cast<int>(width), static_cast<int>(height),
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(record.sdlWindow, nullptr) << SDL_GetError();
    settings.width = width;
    settings.height = height;
    settings.vertexProcessing = DisplaySettings::hardwareVertexProcessing;
    canvas->InitPresentParams(&record);
    ASSERT_TRUE(canvas->ChooseDisplayMode(settings));
    canvas->SetPresentParams(settings);
    canvas->CreateDevice(&record, &settings);
    ASSERT_NE(canvas->GetDevice(), nullptr);
    shaders = std::make_unique<ShaderManagerDX>();
}

std::vector<DWORD> DeviceTest::ReadBackBuffer()
{
    return ReadBackBufferOf(canvas->GetDevice());
}
