#pragma once
// Opens the game's canvas on a hidden window of the given size, with a desktop just as large,
// so the canvas keeps the full width; ends the program when there is no display.
#include "Engine/Win32/gameprocess.h"
#include "Engine/spritevertex.h"
#include "Port/d3d8/d3d8hooks.h"
#include "Port/w32/windowrecord.h"
#include "Strevan/Graphics/DirectX/CanvasDX.h"
#include "Strevan/Graphics/DirectX/ShaderManagerDX.h"
#include "Strevan/Graphics/DirectX/TextureGridDX.h"
#include "Strevan/Resources/resourceloader.h"
#include "Strevan/Resources/surface.h"

#include "pixelsums.h"
#include "support/canvas/pixelscreen.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

inline void OpenScreenCanvas(CanvasDX& canvas, WindowRecord& record, DisplaySettings& settings,
                             const char* title, int width, int height)
{
    port::d3d8::AdapterDescription adapter = port::d3d8::DefaultAdapterDescription();
    adapter.desktop.Width = width;
    adapter.desktop.Height = height;
    adapter.modes.push_back(adapter.desktop);
    port::d3d8::SetAdapterDescription(adapter);
    canvas.Init(nullptr);
    record.sdlWindow = SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    settings.width = width;
    settings.height = height;
    settings.vertexProcessing = DisplaySettings::hardwareVertexProcessing;
    canvas.InitPresentParams(&record);
    if (!record.sdlWindow || !canvas.ChooseDisplayMode(settings)) {
        std::fprintf(stderr, "no display: %s\n", SDL_GetError());
        std::exit(1);
    }
    canvas.SetPresentParams(settings);
    canvas.CreateDevice(&record, &settings);
}

// The canvas with the shader manager as start-up makes them: render-state presets, the
// shared vertex buffers and index buffer, and transforms that map screen pixels.
struct EngineScreen {
    WindowRecord record;
    DisplaySettings settings;
    CanvasDX canvas;
    std::unique_ptr<ShaderManagerDX> shaders;
    SDL_GLContext context = nullptr;

    EngineScreen(const char* title, int width, int height)
    {
        OpenScreenCanvas(canvas, record, settings, title, width, height);
        context = SDL_GL_GetCurrentContext();
        shaders = std::make_unique<ShaderManagerDX>();
        shaders->SetDevice(canvas.GetDevice());
        GameProcess::CreateRenderStates();
        shaders->CreateVertexBuffers(sharedVertexKey, D3DLOCK_DISCARD, spriteVertexFormat, 16384, 4);
        shaders->CreateIndexBuffer(131072);
        ViewScreenInPixels(*shaders, static_cast<float>(width), static_cast<float>(height));
    }

    // Whatever was made on it must be gone first.
    ~EngineScreen()
    {
        // The shared buffers go before the device they were made on.
        ResourceLoader::Instance()->UnloadAll();
        shaders.reset();
    }

    void MakeCurrent() { SDL_GL_MakeCurrent(record.sdlWindow, context); }

    // The picture cleared to black.
    void Blank()
    {
        MakeCurrent();
        canvas.BeginScene();
        canvas.Clear(0, 0, 0);
        canvas.EndScene();
    }

    std::uint64_t PictureSum()
    {
        MakeCurrent();
        return RenderTargetSum(canvas.GetDevice());
    }
};

// A managed grid of the picture texelOf(x, y) gives (ARGB).
template <class TexelOf>
std::unique_ptr<TextureGridDX> MakeGrid(const char* name, int width, int height, TexelOf texelOf)
{
    Surface surface(width, height, PixelFormat::A8R8G8B8(), name);
    auto* pixels = reinterpret_cast<std::uint32_t*>(surface.Lock());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[y * surface.pitch / 4 + x] = texelOf(x, y);
    surface.Unlock();
    auto grid = std::make_unique<TextureGridDX>(name);
    grid->CreateFromSurface(&surface, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    return grid;
}
