#pragma once
// What a window handle (HWND) points at: the port's record of one window.
#include "Port/w32/types.h"

struct SDL_Window;

struct WindowRecord {
    SDL_Window* sdlWindow = nullptr; // created with SDL_WINDOW_OPENGL
};
