#pragma once
// Painting a window outside the frame. The window's pixels belong to its OpenGL
// context, so the device context only marks the window painted: FillRect draws nothing
// (an unpresented GL window shows black already).
#include "Port/w32/window.h"

using HDC = void*;
using HGDIOBJ = void*;

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

constexpr int BLACK_BRUSH = 4;

// The window no longer needs painting; rcPaint is its client area.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
int FillRect(HDC context, const RECT* rect, HBRUSH brush);
// The window no longer needs painting (the rectangle is not looked at).
BOOL ValidateRect(HWND window, const RECT* rect);
HGDIOBJ GetStockObject(int object);
