/*
 * Provides Win32 window calls on top of SDL windows. An HWND points at a WindowRecord that pairs
 * the SDL window with the Win32 style bits, and those bits, not SDL, answer questions about
 * visibility and show state. Callers speak in outer rectangles while SDL works with the client
 * area, so FrameExtra converts between them wherever positions or sizes cross. Messages go
 * straight to the window procedure through Send, which may call back into these functions; state
 * is therefore updated before a message is sent.
 */
#include "Port/w32/window.h"

#include "Port/w32/handles.h"
#include "Port/w32/lasterror.h"
#include "Port/w32/windowhooks.h"
#include "Port/w32/windowtable.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <strings.h>

using namespace port::window;

namespace {

constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST = 1411;
constexpr DWORD showStateStyles = WS_MINIMIZE | WS_MAXIMIZE;

// A window's entry in the handle table, so that one never destroyed is named at exit.
class WindowEntry : public port::KernelObject {
public:
    const char* Kind() const override { return "window"; }
};

// Comes before any use of the record, because DestroyWindow deletes it and an old handle would
// point at freed memory.
bool CheckWindow(HWND window)
{
    if (IsLive(window))
        return true;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
}

// Decoration, resizing and stacking from the window's styles.
void ApplyFrame(HWND window)
{
    SDL_SetWindowBordered(window->sdlWindow, IsBorderless(window->style) ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowResizable(window->sdlWindow, (window->style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowAlwaysOnTop(window->sdlWindow, (window->exStyle & WS_EX_TOPMOST) ? SDL_TRUE : SDL_FALSE);
}

Uint32 CreationFlags(DWORD style, DWORD exStyle)
{
    // Created hidden whatever the style says, so the procedure can answer WM_NCCREATE before
    // ShowWindow makes the window appear.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (IsBorderless(style))
        flags |= SDL_WINDOW_BORDERLESS;
    if (style & WS_THICKFRAME)
        flags |= SDL_WINDOW_RESIZABLE;
    if (exStyle & WS_EX_TOPMOST)
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    return flags;
}

WPARAM SizeKind(DWORD style)
{
    // Minimized wins if both bits are set, the same precedence as in ApplyShowState.
    return (style & WS_MINIMIZE) ? SIZE_MINIMIZED : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

LPARAM ClientSize(HWND window)
{
    int width = 0, height = 0;
    SDL_GetWindowSize(window->sdlWindow, &width, &height);
    // Width goes in the low word and height in the high word: 800 x 600 gives 0x02580320.
    return MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height));
}

// The show state a command asks for, from the current one.
DWORD RequestedShowState(int command, DWORD current)
{
    switch (command) {
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        return 0;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        return WS_MINIMIZE;
    case SW_MAXIMIZE:
        return WS_MAXIMIZE;
    // SW_SHOW and SW_SHOWNA end here, so a minimized window shown with them stays minimized.
    default:
        return current;
    }
}

bool Activates(int command)
{
    // Commands not listed, such as SW_MINIMIZE and SW_SHOWNA, change the window without raising
    // it.
    return command == SW_SHOWNORMAL || command == SW_SHOW || command == SW_SHOWMINIMIZED || command == SW_MAXIMIZE
        || command == SW_RESTORE;
}

void ApplyShowState(HWND window, DWORD state)
{
    if (state & WS_MINIMIZE)
        SDL_MinimizeWindow(window->sdlWindow);
    else if (state & WS_MAXIMIZE)
        SDL_MaximizeWindow(window->sdlWindow);
    else
        SDL_RestoreWindow(window->sdlWindow);
}

} // namespace

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass)
{
    static ATOM nextAtom = 0xC000;
    if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (FindClass(windowClass->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    AddClass({windowClass->lpszClassName, windowClass->style, windowClass->lpfnWndProc, windowClass->hCursor});
    // Only a successful registration uses up an atom: the first gets 0xC000, the next 0xC001.
    return nextAtom++;
}

BOOL UnregisterClassA(const char* className, HINSTANCE)
{
    const WindowClass* windowClass = FindClass(className);
    if (!windowClass) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // Window records point at their class, so it must stay registered until the last of its
    // windows is destroyed.
    const std::vector<HWND>& windows = LiveWindows();
    if (std::any_of(windows.begin(), windows.end(), [windowClass](HWND w) { return w->windowClass == windowClass; })) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    RemoveClass(windowClass);
    return TRUE;
}

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y, int width,
                     int height, HWND parent, void* menu, HINSTANCE instance, void* parameter)
{
    const WindowClass* windowClass = FindClass(className);
    if (!windowClass) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    // Turns the outer rectangle into SDL's client one. With a frame of 8 left, 31 top, 8 right and
    // 8 bottom, a window of 816 x 639 at (100, 100) becomes a client area of 800 x 600 at (108,
    // 131). Sizes are kept to at least 1.
    const RECT frame = FrameExtra(style);
    SDL_Window* sdlWindow = EnsureVideo()
        ? SDL_CreateWindow(title ? title : "", x + frame.left, y + frame.top,
                           std::max(1, width - frame.left - frame.right), std::max(1, height - frame.top - frame.bottom),
                           CreationFlags(style, exStyle))
        : nullptr;
    if (!sdlWindow) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    // WS_VISIBLE is left out so that the ShowWindow call below sees a hidden window and performs
    // the full first showing.
    HWND window = new WindowRecord{sdlWindow, windowClass, style & ~WS_VISIBLE, exStyle};
    window->tableEntry = port::OpenHandle(std::make_shared<WindowEntry>(), __builtin_return_address(0));
    AddWindow(window);
    if (port::IsHeadlessVideo())
        SetHeadlessForeground(window);

    // The members run height, width, y, x, the reverse of the parameters. The structure lives on
    // this stack frame, so the procedure may use the pointer only during the message.
    CREATESTRUCTA creation{parameter, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), title,
                           className, exStyle};
    // A zero answer refuses the window. The error is set after DestroyWindow, so nothing done
    // there can replace it.
    if (!Send(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&creation))) {
        DestroyWindow(window);
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    if (style & WS_VISIBLE)
        ShowWindow(window, SW_SHOW);
    return window;
}

BOOL DestroyWindow(HWND window)
{
    if (!CheckWindow(window))
        return FALSE;
    Send(window, WM_DESTROY, 0, 0);
    if (!IsLive(window)) // the procedure destroyed it already
        return TRUE;
    // The record is deleted last, since the calls before it still need its address or its members.
    RemoveWindow(window);
    ForgetMessages(window);
    ForgetPointerWindow(window);
    SDL_DestroyWindow(window->sdlWindow);
    CloseHandle(window->tableEntry);
    delete window;
    return TRUE;
}

// Returns whether the window was visible before, not whether the call worked. The first showing
// applies the state and sends WM_SIZE even if the state is unchanged; a second SW_SHOW on the same
// restored window does neither.
BOOL ShowWindow(HWND window, int command)
{
    if (!CheckWindow(window))
        return FALSE;
    const bool wasVisible = (window->style & WS_VISIBLE) != 0;
    if (command == SW_HIDE) {
        if (wasVisible)
            SDL_HideWindow(window->sdlWindow);
        // The minimize and maximize bits survive hiding, so a later SW_SHOW brings the window back
        // in the same state.
        window->style &= ~WS_VISIBLE;
        return wasVisible;
    }
    const DWORD currentState = window->style & showStateStyles;
    const DWORD state = RequestedShowState(command, currentState);
    const bool firstShow = !window->sizeSent;
    // Both state bits are cleared before the new one is set, so they cannot end up set together.
    window->style = (window->style & ~showStateStyles) | state | WS_VISIBLE;
    if (!wasVisible) {
        SDL_ShowWindow(window->sdlWindow);
        window->needsPaint = true;
    }
    if (state != currentState || firstShow)
        ApplyShowState(window, state);
    const bool headless = port::IsHeadlessVideo();
    if (Activates(command) && !headless)
        SDL_RaiseWindow(window->sdlWindow);

    // Sent at once, as Windows sends them while it shows the window.
    if (state != currentState || firstShow) {
        // Set before the message, so a ShowWindow made from the WM_SIZE handler is no longer taken
        // for the first one.
        window->sizeSent = true;
        Send(window, WM_SIZE, SizeKind(window->style), ClientSize(window));
    }
    if (!wasVisible && headless)
        Send(window, WM_ACTIVATEAPP, 1, 0);
    return wasVisible;
}

BOOL UpdateWindow(HWND window)
{
    if (!CheckWindow(window))
        return FALSE;
    // A hidden window is not painted, and needsPaint stays set for a later call.
    if (window->needsPaint && (window->style & WS_VISIBLE))
        Send(window, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL SetWindowTextA(HWND window, const char* text)
{
    if (!CheckWindow(window))
        return FALSE;
    SDL_SetWindowTitle(window->sdlWindow, text ? text : "");
    return TRUE;
}

// The position and size are those of the outer window. After SetWindowLongPtrA changes the style,
// a call with SWP_FRAMECHANGED brings the SDL window into line, and the frame is measured from
// that new style. Showing and hiding come last, so with both flags the window ends hidden.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    if (!CheckWindow(window))
        return FALSE;
    if (!(flags & SWP_NOZORDER) && (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)) {
        window->exStyle = insertAfter == HWND_TOPMOST ? window->exStyle | WS_EX_TOPMOST : window->exStyle & ~WS_EX_TOPMOST;
        SDL_SetWindowAlwaysOnTop(window->sdlWindow, insertAfter == HWND_TOPMOST ? SDL_TRUE : SDL_FALSE);
    }
    if (flags & SWP_FRAMECHANGED)
        ApplyFrame(window);
    const RECT frame = FrameExtra(window->style);
    if (!(flags & SWP_NOMOVE))
        SDL_SetWindowPosition(window->sdlWindow, x + frame.left, y + frame.top);
    if (!(flags & SWP_NOSIZE))
        SDL_SetWindowSize(window->sdlWindow, std::max(1, width - frame.left - frame.right),
                          std::max(1, height - frame.top - frame.bottom));
    if ((flags & SWP_SHOWWINDOW) && !(window->style & WS_VISIBLE))
        ShowWindow(window, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(window, SW_HIDE);
    return TRUE;
}

// Only stores the value; the SDL window does not change here. A new style replaces all bits,
// including WS_VISIBLE and the show state, so a caller that wants to keep them starts from
// GetWindowLongPtrA.
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value)
{
    if (!CheckWindow(window))
        return 0;
    const LONG_PTR previous = GetWindowLongPtrA(window, index);
    switch (index) {
    case GWL_STYLE:
        window->style = static_cast<DWORD>(value);
        break;
    case GWL_EXSTYLE:
        window->exStyle = static_cast<DWORD>(value);
        break;
    case GWLP_USERDATA:
        window->userData = value;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return previous;
}

LONG_PTR GetWindowLongPtrA(HWND window, int index)
{
    if (!CheckWindow(window))
        return 0;
    switch (index) {
    case GWL_STYLE:
        return window->style;
    case GWL_EXSTYLE:
        return window->exStyle;
    case GWLP_USERDATA:
        return window->userData;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        // 0 may also be a stored value, so only the last error tells the two apart.
        return 0;
    }
}

BOOL GetClientRect(HWND window, RECT* rect)
{
    if (!CheckWindow(window) || !rect)
        return FALSE;
    int width = 0, height = 0;
    SDL_GetWindowSize(window->sdlWindow, &width, &height);
    *rect = {0, 0, width, height};
    return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect)
{
    POINT origin{0, 0};
    if (!rect || !GetClientRect(window, rect) || !ClientToScreen(window, &origin))
        return FALSE;
    // Here rect still holds the client size, which the next statement reads before overwriting it.
    // An 800 x 600 client at (108, 131) with a frame of 8, 31, 8 and 8 gives (100, 100) to (916,
    // 739).
    const RECT frame = FrameExtra(window->style);
    *rect = {origin.x - frame.left, origin.y - frame.top, origin.x + rect->right + frame.right,
             origin.y + rect->bottom + frame.bottom};
    return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point)
{
    if (!CheckWindow(window) || !point)
        return FALSE;
    int x = 0, y = 0;
    // SDL reports the position of the client area, so no frame is added.
    SDL_GetWindowPosition(window->sdlWindow, &x, &y);
    point->x += x;
    point->y += y;
    return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point)
{
    if (!CheckWindow(window) || !point)
        return FALSE;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window->sdlWindow, &x, &y);
    point->x -= x;
    point->y -= y;
    return TRUE;
}

// These three queries answer FALSE for a dead handle without setting the last error.
BOOL IsWindowVisible(HWND window) { return IsLive(window) && (window->style & WS_VISIBLE) ? TRUE : FALSE; }

BOOL IsIconic(HWND window) { return IsLive(window) && (window->style & WS_MINIMIZE) ? TRUE : FALSE; }

BOOL IsZoomed(HWND window) { return IsLive(window) && (window->style & WS_MAXIMIZE) ? TRUE : FALSE; }

BOOL SetForegroundWindow(HWND window)
{
    if (!CheckWindow(window))
        return FALSE;
    if (port::IsHeadlessVideo())
        SetHeadlessForeground(window);
    else
        SDL_RaiseWindow(window->sdlWindow);
    return TRUE;
}

HWND GetForegroundWindow()
{
    if (port::IsHeadlessVideo())
        return HeadlessForeground();
    // Null while none of this program's windows has the keyboard.
    SDL_Window* focus = SDL_GetKeyboardFocus();
    return focus ? FromSdlWindowId(SDL_GetWindowID(focus)) : nullptr;
}

// A null argument matches anything. Class names compare without regard to case, titles exactly,
// and the first match in LiveWindows order is returned.
HWND FindWindowA(const char* className, const char* title)
{
    for (HWND window : LiveWindows()) {
        if (className && strcasecmp(window->windowClass->name.c_str(), className) != 0)
            continue;
        if (title && std::strcmp(SDL_GetWindowTitle(window->sdlWindow), title) != 0)
            continue;
        return window;
    }
    return nullptr;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD)
{
    if (!rect)
        return FALSE;
    // The reverse of the conversion in CreateWindowExA: with a frame of 8, 31, 8 and 8, a client
    // rectangle of (0, 0) to (800, 600) grows to (-8, -31) to (808, 608). The menu flag and
    // extended style play no part.
    const RECT frame = FrameExtra(style);
    rect->left -= frame.left;
    rect->top -= frame.top;
    rect->right += frame.right;
    rect->bottom += frame.bottom;
    return TRUE;
}

BOOL SystemParametersInfoA(UINT action, UINT, void* value, UINT)
{
    if (action != SPI_GETWORKAREA || !value) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return WorkArea(static_cast<RECT*>(value)) ? TRUE : FALSE;
}
