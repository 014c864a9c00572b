#pragma once
// What a window handle (HWND) points at: the port's record of one window.
#include "Port/w32/types.h"

#include <cstdint>

struct SDL_Window;

namespace port::window {
struct WindowClass;
}

struct WindowRecord {
    SDL_Window* sdlWindow = nullptr; // created with SDL_WINDOW_OPENGL

    // The window layer's own bookkeeping.
    const port::window::WindowClass* windowClass = nullptr;
    DWORD style = 0; // WS_VISIBLE, WS_MINIMIZE and WS_MAXIMIZE follow the show state
    DWORD exStyle = 0;
    std::intptr_t userData = 0;
    bool needsPaint = false;
    bool sizeSent = false; // the first show has queued WM_SIZE
    HANDLE tableEntry = nullptr; // in the handle table until destroyed
};
