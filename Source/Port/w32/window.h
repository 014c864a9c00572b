#pragma once
// Window classes and windows over SDL2. Each window is an SDL window made for OpenGL;
// positions and sizes given here are those of the outer window (client area plus frame
// extra, see AdjustWindowRectEx), as on Windows.
//   WS_POPUP without WS_CAPTION or WS_THICKFRAME  borderless
//   WS_THICKFRAME                                 resizable
//   WS_EX_TOPMOST, HWND_TOPMOST                   always on top
//   WS_MINIMIZE, WS_MAXIMIZE                      the initial show state
// Everything runs on the thread that made the windows.
#include "Port/w32/cursor.h"
#include "Port/w32/windowmessages.h"

using ATOM = WORD;
using HINSTANCE = HMODULE;
struct BrushRecord;
using HBRUSH = BrushRecord*;

struct WNDCLASSEXA {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor; // set by DefWindowProcA for WM_SETCURSOR
    HBRUSH hbrBackground;
    const char* lpszMenuName;
    const char* lpszClassName;
    HICON hIconSm;
};

// What WM_NCCREATE's lParam points at.
struct CREATESTRUCTA {
    void* lpCreateParams;
    HINSTANCE hInstance;
    void* hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    const char* lpszName;
    const char* lpszClass;
    DWORD dwExStyle;
};

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_NOCLOSE = 0x0200;

constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;

constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-2));

constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_USERDATA = -21;

constexpr UINT SPI_GETWORKAREA = 0x0030;

constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr DWORD ERROR_CLASS_HAS_WINDOWS = 1412;
constexpr DWORD ERROR_NOT_SUPPORTED = 50;

// 0 with ERROR_CLASS_ALREADY_EXISTS when the name (any case) is registered.
ATOM RegisterClassExA(const WNDCLASSEXA* windowClass);
// Fails with ERROR_CLASS_HAS_WINDOWS while windows of the class live.
BOOL UnregisterClassA(const char* className, HINSTANCE instance);

// Sends WM_NCCREATE (lParam: CREATESTRUCTA) before returning; a FALSE answer destroys
// the window again. Null with ERROR_CANNOT_FIND_WND_CLASS, or ERROR_NOT_SUPPORTED when
// SDL cannot make the window.
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y,
                     int width, int height, HWND parent, void* menu, HINSTANCE instance, void* parameter);
// Sends WM_DESTROY, then the window and its queued messages are gone.
BOOL DestroyWindow(HWND window);

// Whether the window was visible before. A change of show state (and the first show)
// queues WM_SIZE.
BOOL ShowWindow(HWND window, int command);
// Sends WM_PAINT at once when the window needs painting.
BOOL UpdateWindow(HWND window);
BOOL SetWindowTextA(HWND window, const char* text);
// Outer position and size; SWP_FRAMECHANGED applies the styles set by SetWindowLongPtrA.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
// GWL_STYLE, GWL_EXSTYLE, GWLP_USERDATA; the previous value.
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtrA(HWND window, int index);

// (0, 0, client width, client height).
BOOL GetClientRect(HWND window, RECT* rect);
// The outer window on the screen: the client area grown by the frame extra.
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
BOOL IsWindowVisible(HWND window);
BOOL IsIconic(HWND window);
BOOL IsZoomed(HWND window);

// Raises the window; without a display it simply becomes the foreground window.
BOOL SetForegroundWindow(HWND window);
// The window with the keyboard focus; without a display the last window made or
// brought forward.
HWND GetForegroundWindow();
// The first of our windows with that class name (any case) and, unless null, title.
HWND FindWindowA(const char* className, const char* title);

// Grows a client rectangle to the outer window by the frame extra of the style: 0 for
// borderless windows, else the window manager's borders (0 without one). There are no
// menu bars.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
// SPI_GETWORKAREA: the usable bounds of the first display.
BOOL SystemParametersInfoA(UINT action, UINT parameter, void* value, UINT winIni);
