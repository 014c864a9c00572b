/*
 * Keeps the registered classes and the live windows in lists private to this file, and answers
 * questions about borders, work area and video from SDL. A window counts as live from AddWindow
 * until RemoveWindow; IsLive and FromSdlWindowId search only that list. An override set through
 * SetWorkArea or SetFrameExtra replaces SDL's answer until it is set to null, though a borderless
 * style still gets no frame extra.
 */
#include "Port/w32/windowtable.h"

#include "Port/w32/windowhooks.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <strings.h>

namespace port::window {

namespace {

// Held by pointer, so a class keeps its address while the vector grows; window records point at
// these objects.
std::vector<std::unique_ptr<WindowClass>> classes;
std::vector<HWND> windows;
HWND headlessForeground = nullptr;
std::optional<RECT> workAreaOverride;
std::optional<RECT> frameExtraOverride;

// The borders the window manager gave a decorated window of ours; 0 without one.
RECT MeasuredBorders()
{
    for (HWND window : windows) {
        int top = 0, left = 0, bottom = 0, right = 0;
        // The first decorated window SDL can measure speaks for all; until there is one, the extra
        // is 0.
        if (!IsBorderless(window->style) && SDL_GetWindowBordersSize(window->sdlWindow, &top, &left, &bottom, &right) == 0)
            return {left, top, right, bottom};
    }
    return {0, 0, 0, 0};
}

} // namespace

bool EnsureVideo()
{
    // The initializer runs on the first call only, so a failed start is remembered and not tried
    // again.
    static const bool started = [] {
        // The game decides about closing: the last window's close is only WM_CLOSE.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }();
    return started;
}

WindowClass* FindClass(const char* name)
{
    for (const std::unique_ptr<WindowClass>& windowClass : classes)
        if (name && strcasecmp(windowClass->name.c_str(), name) == 0)
            return windowClass.get();
    return nullptr;
}

WindowClass* AddClass(WindowClass windowClass)
{
    classes.push_back(std::make_unique<WindowClass>(std::move(windowClass)));
    return classes.back().get();
}

void RemoveClass(const WindowClass* windowClass)
{
    std::erase_if(classes, [windowClass](const std::unique_ptr<WindowClass>& c) { return c.get() == windowClass; });
}

// One bit of WS_CAPTION is enough for a frame: WS_POPUP | WS_DLGFRAME is 0x80400000, which meets
// the mask 0x00C40000, so it is not borderless.
bool IsBorderless(DWORD style) { return (style & WS_POPUP) && !(style & (WS_CAPTION | WS_THICKFRAME)); }

const std::vector<HWND>& LiveWindows() { return windows; }

void AddWindow(HWND window) { windows.push_back(window); }

void RemoveWindow(HWND window)
{
    std::erase(windows, window);
    if (headlessForeground == window)
        headlessForeground = nullptr;
}

HWND HeadlessForeground() { return headlessForeground; }

void SetHeadlessForeground(HWND window) { headlessForeground = window; }

// Compares the handle without reading through it, so a handle already removed can be passed.
bool IsLive(HWND window) { return window && std::find(windows.begin(), windows.end(), window) != windows.end(); }

HWND FromSdlWindowId(std::uint32_t id)
{
    for (HWND window : windows)
        if (SDL_GetWindowID(window->sdlWindow) == id)
            return window;
    return nullptr;
}

HWND DefaultTarget()
{
    if (HWND foreground = GetForegroundWindow())
        return foreground;
    return windows.empty() ? nullptr : windows.front();
}

RECT FrameExtra(DWORD style)
{
    if (IsBorderless(style))
        return {0, 0, 0, 0};
    return frameExtraOverride ? *frameExtraOverride : MeasuredBorders();
}

bool WorkArea(RECT* area)
{
    if (workAreaOverride) {
        *area = *workAreaOverride;
        return true;
    }
    // SDL gives a size, RECT wants edges: bounds at (0, 40) of 1920 x 1040 become {0, 40, 1920,
    // 1080}. On failure the caller's rectangle is left untouched.
    SDL_Rect bounds;
    if (!EnsureVideo() || SDL_GetDisplayUsableBounds(0, &bounds) != 0)
        return false;
    *area = {bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
    return true;
}

} // namespace port::window

namespace port {

void SetWorkArea(const RECT* area) { window::workAreaOverride = area ? std::optional<RECT>(*area) : std::nullopt; }

void SetFrameExtra(const RECT* borders)
{
    window::frameExtraOverride = borders ? std::optional<RECT>(*borders) : std::nullopt;
}

bool IsHeadlessVideo()
{
    if (!window::EnsureVideo())
        return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

} // namespace port
