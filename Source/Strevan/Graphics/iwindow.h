#pragma once
// The game window as the game process and the canvas see it.
#include "Port/w32/windowmessages.h"

#include <cstdint>

class IWindow {
public:
    virtual ~IWindow() = default;

    virtual void Destroy() = 0;
    virtual bool IsCloseRequested() = 0;
    virtual void SetCloseRequested(bool requested) = 0;
    // Dispatches every waiting message; true once the window is gone (WM_QUIT).
    virtual bool PumpMessages() = 0;
    // True when the message is handled and result is the answer.
    virtual bool HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) = 0;
    virtual void WaitMessage() = 0;
    virtual bool HasMessages() = 0;
    virtual void SetTitle(const char* text) = 0;
    virtual void SetSize(std::int32_t width, std::int32_t height) = 0;
    virtual void SetPosition(std::int32_t x, std::int32_t y) = 0;
    // The client area's top-left corner on the screen.
    virtual void GetClientOrigin(std::int32_t* x, std::int32_t* y) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() = 0;
    // Whether the mouse pointer lies in the client area, edges included.
    virtual bool IsCursorInClient() = 0;
    virtual void Activate() = 0;
    virtual bool IsActive() = 0;
    virtual void Minimize() = 0;
    virtual HWND GetHandle() = 0;
};
