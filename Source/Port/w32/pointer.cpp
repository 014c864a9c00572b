/*
 * Remembers the last mouse position as a window plus client coordinates and answers position
 * queries from it; beside it stands the one window that holds the capture. The event translation
 * feeds the position in, and a window that goes away has to be passed to ForgetPointerWindow, or
 * both would go on naming it.
 */
#include "Port/w32/pointer.h"

#include "Port/w32/windowhooks.h"
#include "Port/w32/windowtable.h"

#include <SDL.h>

namespace {

HWND pointerWindow = nullptr; // the window of the last mouse event
// Turned into screen coordinates only when asked for, so the answer takes the window's position at
// that time.
POINT pointerClient{};
HWND captureWindow = nullptr;

} // namespace

namespace port::window {

void SetLastPointer(HWND window, int x, int y)
{
    pointerWindow = window;
    pointerClient = {x, y};
}

void ForgetPointerWindow(HWND window)
{
    if (pointerWindow == window)
        pointerWindow = nullptr;
    // Goes through ReleaseCapture so that SDL's own capture ends too.
    if (captureWindow == window)
        ReleaseCapture();
}

} // namespace port::window

void port::SetPointer(HWND window, int x, int y) { window::SetLastPointer(window, x, y); }

BOOL GetCursorPos(POINT* point)
{
    if (!point)
        return FALSE;
    if (pointerWindow) {
        *point = pointerClient;
        return ClientToScreen(pointerWindow, point);
    }
    int x = 0, y = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_GetGlobalMouseState(&x, &y);
    *point = {x, y};
    return TRUE;
}

HWND SetCapture(HWND window)
{
    HWND previous = captureWindow;
    captureWindow = port::window::IsLive(window) ? window : nullptr;
    if (captureWindow)
        SDL_CaptureMouse(SDL_TRUE); // not every driver can; the window still gets its events while the pointer is in it
    return previous;
}

BOOL ReleaseCapture()
{
    if (captureWindow)
        SDL_CaptureMouse(SDL_FALSE);
    captureWindow = nullptr;
    return TRUE;
}

HWND GetCapture() { return captureWindow; }
