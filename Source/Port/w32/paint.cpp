/*
 * Tracks painting through the window's needsPaint flag and draws nothing: BeginPaint and
 * ValidateRect clear it, which ends the WM_PAINT messages for that window.
 */
#include "Port/w32/paint.h"

#include "Port/w32/lasterror.h"
#include "Port/w32/windowtable.h"

namespace {

struct BrushRecord {
    int stockObject;
};

BrushRecord blackBrush{BLACK_BRUSH};

} // namespace

HDC BeginPaint(HWND window, PAINTSTRUCT* paint)
{
    if (!paint || !port::window::IsLive(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    *paint = {};
    // The window pointer doubles as the device context, so it is non-null here and FillRect
    // accepts it.
    paint->hdc = window;
    GetClientRect(window, &paint->rcPaint);
    window->needsPaint = false;
    return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT*) { return TRUE; }

int FillRect(HDC context, const RECT* rect, HBRUSH brush) { return context && rect && brush ? 1 : 0; }

BOOL ValidateRect(HWND window, const RECT*)
{
    if (!port::window::IsLive(window))
        return FALSE;
    window->needsPaint = false;
    return TRUE;
}

// FillRect only tests the brush for null and does not read the record.
HGDIOBJ GetStockObject(int object) { return object == BLACK_BRUSH ? &blackBrush : nullptr; }
