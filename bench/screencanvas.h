#pragma once
// Opens the game's canvas on a hidden window of the given size, with a desktop just as large,
// so the canvas keeps the full width; ends the program when there is no display.
#include "Port/d3d8/d3d8hooks.h"
#include "Port/w32/windowrecord.h"
#include "Strevan/Graphics/DirectX/CanvasDX.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>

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
