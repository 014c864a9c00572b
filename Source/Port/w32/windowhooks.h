#pragma once
// Test aids of the window layer: a fixed work area and frame extra stand in for the
// display's and the window manager's.
#include "Port/w32/types.h"

namespace port {

// Null goes back to the display's usable bounds.
void SetWorkArea(const RECT* area);
// The border widths a decorated window gets on each side (left, top, right, bottom);
// null goes back to the window manager's.
void SetFrameExtra(const RECT* borders);
// The pointer as a mouse event over the window's client point (x, y) would leave it.
void SetPointer(HWND window, int x, int y);
// True when SDL runs without a display (offscreen or dummy driver).
bool IsHeadlessVideo();

} // namespace port
