#pragma once
// The window layer's shared state: registered classes, live windows, the message queue
// and the pointer. Everything runs on the thread that made the windows.
#include "Port/w32/window.h"
#include "Port/w32/windowrecord.h"

#include <cstdint>
#include <string>
#include <vector>

union SDL_Event;

namespace port::window {

struct WindowClass {
    std::string name;
    UINT style;
    WNDPROC procedure;
    HCURSOR cursor;
};

// SDL's video, started once; false when it cannot start.
bool EnsureVideo();

WindowClass* FindClass(const char* name);
WindowClass* AddClass(WindowClass windowClass);
void RemoveClass(const WindowClass* windowClass);

// Live windows in creation order.
const std::vector<HWND>& LiveWindows();
bool IsLive(HWND window);
void AddWindow(HWND window);
void RemoveWindow(HWND window);
// Null for an unknown id.
HWND FromSdlWindowId(std::uint32_t id);
// Where keyboard and mouse events without a known window go: the foreground window,
// else the first live one; null without windows.
HWND DefaultTarget();

// Without a display: the window counted as the foreground window.
HWND HeadlessForeground();
void SetHeadlessForeground(HWND window);

// The work area, or the test's.
bool WorkArea(RECT* area);
// WS_POPUP without caption or sizing frame.
bool IsBorderless(DWORD style);
// Border widths of a decorated window: left, top, right, bottom.
RECT FrameExtra(DWORD style);

// The queue.
void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void ForgetMessages(HWND window);
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Turns one SDL event into queued messages. A quit event is WM_CLOSE to the default
// target; without one it is queued for no window.
void TranslateEvent(const SDL_Event& event);
// WM_CLOSE queued for no window goes to the default target once there is one. Until then
// it waits in the queue, and a read of the queue for any window takes it as it takes
// every other message, so it does not outlive the messages queued with it.
void AddressWaitingCloses();
// The client position of the last mouse event and its window.
void SetLastPointer(HWND window, int x, int y);
// The window forgets a destroyed window (pointer, capture, foreground).
void ForgetPointerWindow(HWND window);

} // namespace port::window
