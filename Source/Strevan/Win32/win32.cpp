/*
 * Registers the game's window class and routes its messages to the window object. The object's
 * pointer arrives as the creation parameter of the window, is stored in the window's user data at
 * WM_NCCREATE and is read back for later messages until WM_DESTROY clears it.
 */
#include "Strevan/Win32/win32.h"

#include "Port/w32/paint.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Graphics/iwindow.h"
#include "Strevan/Win32/identity.h"

HANDLE StartThread(LPTHREAD_START_ROUTINE start, void* parameter, DWORD creationFlags, DWORD* threadId)
{
    return CreateThread(nullptr, 0, start, parameter, creationFlags, threadId);
}

void RegisterWindowClass(HINSTANCE instance, DWORD styleOptions, int iconId)
{
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    // Without CS_DBLCLKS the window would get no double-click messages, only plain button presses.
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | ((styleOptions & 0x10) ? 0 : CS_NOCLOSE);
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = iconId ? LoadIconA(instance, MAKEINTRESOURCEA(static_cast<WORD>(iconId)))
                               : LoadIconA(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = GetApplicationName();
    if (!RegisterClassExA(&windowClass))
        RaiseError("", "Source/Strevan/Win32/win32", 112, EXCEPTION_CODE_ASSERTION);
}

LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages sent before WM_NCCREATE find no object and go straight to the switch.
    if (auto* object = reinterpret_cast<IWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA))) {
        LRESULT result = 0;
        if (object->HandleMessage(window, message, wParam, lParam, &result))
            return result;
    }
    switch (message) {
    case WM_DESTROY:
        // Later messages, such as WM_NCDESTROY, must no longer reach the object.
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        return 0;
    case WM_TIMER:
        return 0;
    case WM_MOUSEACTIVATE:
        // The click that activates the window is dropped, so it does not act in the game.
        return MA_ACTIVATEANDEAT;
    case WM_NCCREATE:
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
        return DefWindowProcA(window, message, wParam, lParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
