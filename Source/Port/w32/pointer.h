#pragma once
// The mouse pointer: its screen position and the capture.
#include "Port/w32/windowmessages.h"

// The pointer position of the last mouse event, in screen coordinates (its client
// position plus the window's position), so that injected events map exactly. Before
// any mouse event, SDL's global pointer position.
BOOL GetCursorPos(POINT* point);

// Keeps the pointer reporting to the window outside it; the previous capture window.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
