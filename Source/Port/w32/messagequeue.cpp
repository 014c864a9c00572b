/*
 * Runs a Windows-style message loop on top of SDL. PeekMessageA and WaitMessage pass SDL's events
 * to TranslateEvent, Post appends to the one queue, and PeekMessageA hands out the first queued
 * message that passes its filter. DispatchMessageA then calls the window's procedure through Send.
 * Paint messages come from a window's needsPaint flag instead, and only when no queued message
 * matches.
 */
#include "Port/w32/cursor.h"
#include "Port/w32/pointer.h"
#include "Port/w32/windowhooks.h"
#include "Port/w32/windowtable.h"

#include <SDL.h>

#include <algorithm>
#include <deque>

using namespace port::window;

namespace {

std::deque<MSG> queue;
port::MessagePumpHook pumpHook = nullptr;

void TranslatePendingEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        TranslateEvent(event);
    AddressWaitingCloses();
}

// A null window accepts messages for any window, and the range 0 to 0 accepts any message;
// otherwise both ends count, so 0x100 to 0x108 lets 0x108 through.
bool Matches(const MSG& message, HWND window, UINT first, UINT last)
{
    if (window && message.hwnd != window)
        return false;
    return (first == 0 && last == 0) || (message.message >= first && message.message <= last);
}

// The window that needs painting, when WM_PAINT passes the filter.
HWND WindowToPaint(HWND window, UINT first, UINT last)
{
    // The flag is only read here, so WM_PAINT comes back on each peek until BeginPaint or
    // ValidateRect clears it. A hidden window keeps its flag and is reported once it is visible.
    for (HWND candidate : LiveWindows()) {
        const MSG paint{candidate, WM_PAINT, 0, 0, 0, {}};
        if (candidate->needsPaint && (candidate->style & WS_VISIBLE) && Matches(paint, window, first, last))
            return candidate;
    }
    return nullptr;
}

bool HasMessage() { return !queue.empty() || WindowToPaint(nullptr, 0, 0); }

} // namespace

namespace port::window {

void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Time and cursor position are taken at posting, not when the message is picked up.
    MSG posted{window, message, wParam, lParam, SDL_GetTicks(), {}};
    GetCursorPos(&posted.pt);
    queue.push_back(posted);
}

// Gives each WM_CLOSE queued without a window to the default target. With no target yet they stay
// queued, and the next pump tries again.
void AddressWaitingCloses()
{
    HWND target = DefaultTarget();
    if (!target)
        return;
    for (MSG& waiting : queue)
        if (!waiting.hwnd && waiting.message == WM_CLOSE)
            waiting.hwnd = target;
}

void ForgetMessages(HWND window)
{
    std::erase_if(queue, [window](const MSG& message) { return message.hwnd == window; });
}

// Calls the procedure at once, past the queue, and returns its result; a window that is not live
// gives 0.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return IsLive(window) ? window->windowClass->procedure(window, message, wParam, lParam) : 0;
}

} // namespace port::window

void port::SetMessagePumpHook(MessagePumpHook hook) { pumpHook = hook; }

BOOL PeekMessageA(MSG* message, HWND window, UINT first, UINT last, UINT removal)
{
    // The hook runs before the queue is searched, so a message it posts can be returned by this
    // same call.
    if (pumpHook)
        pumpHook(removal);
    TranslatePendingEvents();
    const auto found = std::find_if(queue.begin(), queue.end(),
                                    [&](const MSG& queued) { return Matches(queued, window, first, last); });
    if (found != queue.end()) {
        *message = *found;
        if (removal & PM_REMOVE)
            queue.erase(found);
        return TRUE;
    }
    // WM_PAINT is never queued: it comes while the window needs painting.
    if (HWND paint = WindowToPaint(window, first, last)) {
        *message = {paint, WM_PAINT, 0, 0, SDL_GetTicks(), {}};
        GetCursorPos(&message->pt);
        return TRUE;
    }
    return FALSE;
}

BOOL TranslateMessage(const MSG* message)
{
    // Makes no WM_CHAR; the result only tells whether the message was a key going down or up.
    return message && (message->message == WM_KEYDOWN || message->message == WM_KEYUP) ? TRUE : FALSE;
}

LRESULT DispatchMessageA(const MSG* message) { return message ? Send(message->hwnd, message->message, message->wParam, message->lParam) : 0; }

BOOL WaitMessage()
{
    TranslatePendingEvents();
    // An event may produce no message, so the condition is tested again after each one. Testing
    // before the first wait keeps the call from blocking when a message or a paint is already due.
    while (!HasMessage()) {
        SDL_Event event;
        if (!SDL_WaitEvent(&event))
            return FALSE;
        TranslateEvent(event);
    }
    return TRUE;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SETCURSOR:
        // Outside the client area the cursor is left as it is, and FALSE says so.
        if (LOWORD(lParam) != HTCLIENT || !IsLive(window))
            return FALSE;
        SetCursor(window->windowClass->cursor);
        return TRUE;
    default:
        return 0;
    }
}
