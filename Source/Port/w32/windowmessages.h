#pragma once
// Window messages: their numbers and parameters, and the calls that take them off the
// queue and hand them to window procedures.
//
// The queue is fed from SDL's events whenever it is read:
//   window SIZE_CHANGED        WM_SIZE with the show state (SIZE_RESTORED, _MINIMIZED, _MAXIMIZED)
//   MINIMIZED, MAXIMIZED,      WM_SIZE SIZE_MINIMIZED, SIZE_MAXIMIZED, SIZE_RESTORED when the
//   RESTORED                   show state changes
//   EXPOSED                    WM_PAINT (delivered while the window needs painting)
//   CLOSE, SDL_QUIT            WM_CLOSE
//   FOCUS_GAINED, FOCUS_LOST   WM_ACTIVATEAPP 1, 0
//   MOVED                      WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE
//   KEYDOWN (repeats), KEYUP   WM_KEYDOWN, WM_KEYUP with the virtual key (virtualkeys.h)
//   KEYDOWN of Backspace, Tab, WM_CHAR 8, 9, 13, 27; Ctrl+A...Z: WM_CHAR 1...26
//   Enter, Escape
//   TEXTINPUT                  one WM_CHAR per UTF-16 unit
//   MOUSEMOTION                WM_MOUSEMOVE
//   MOUSEBUTTONDOWN, UP        WM_L/R/MBUTTONDOWN, UP; an even click count WM_xBUTTONDBLCLK
//                              (classes with CS_DBLCLKS)
//   MOUSEWHEEL                 WM_MOUSEWHEEL, y x 120 in the high word of wParam
// and a WM_SETCURSOR follows each mouse message. SDL_QUIT goes to the foreground window,
// else the first one; with no window its WM_CLOSE waits in the queue for none (hwnd null)
// and goes to the first window made, unless a read of the queue takes it first. The
// first show of a window queues WM_SIZE; without a display (offscreen driver) showing a
// window queues WM_ACTIVATEAPP 1, as no focus event ever comes.
#include "Port/w32/types.h"

#include <cstdint>

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LONG_PTR = std::intptr_t;

struct POINT {
    LONG x;
    LONG y;
};

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time; // milliseconds since SDL started
    POINT pt;   // the pointer in screen coordinates
};

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_DISPLAYCHANGE = 0x007E;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_IME_COMPOSITION = 0x010F;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_POWERBROADCAST = 0x0218;
constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
constexpr UINT WM_EXITSIZEMOVE = 0x0232;

// WM_SIZE wParam.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;
constexpr WPARAM SIZE_MAXSHOW = 3;
constexpr WPARAM SIZE_MAXHIDE = 4;

// Mouse message wParam: buttons and modifier keys down.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// WM_SETCURSOR: the low word of lParam is the hit area.
constexpr WORD HTCLIENT = 1;
// WM_MOUSEACTIVATE result.
constexpr LRESULT MA_ACTIVATEANDEAT = 2;

// WM_SYSCOMMAND wParam.
constexpr WPARAM SC_NEXTWINDOW = 0xF040;
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr WPARAM SC_MONITORPOWER = 0xF170;

// WM_POWERBROADCAST wParam.
constexpr WPARAM PBT_APMQUERYSUSPEND = 0x0000;
constexpr WPARAM PBT_APMSUSPEND = 0x0004;
constexpr WPARAM PBT_APMRESUMESUSPEND = 0x0007;

// PeekMessageA removal.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

constexpr WORD LOWORD(std::uintptr_t value) { return static_cast<WORD>(value & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }
constexpr LPARAM MAKELPARAM(WORD low, WORD high)
{
    return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
// The signed wheel distance of WM_MOUSEWHEEL, in units of 120 per notch.
constexpr short GET_WHEEL_DELTA_WPARAM(WPARAM wParam) { return static_cast<short>(HIWORD(wParam)); }

// The first queued message for the window (null: any) whose number lies in
// first..last (both 0: any); a window that needs painting answers WM_PAINT when
// nothing else waits. FALSE when there is none.
BOOL PeekMessageA(MSG* message, HWND window, UINT first, UINT last, UINT removal);
// Characters are queued with the key events already: TRUE for key messages, else FALSE.
BOOL TranslateMessage(const MSG* message);
// Calls the window procedure of the message's window; 0 for a window that is gone.
LRESULT DispatchMessageA(const MSG* message);
// Blocks until a message waits.
BOOL WaitMessage();
// WM_NCCREATE: TRUE. WM_CLOSE: DestroyWindow. WM_SETCURSOR in the client area: the
// class cursor, TRUE. Anything else: 0.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
