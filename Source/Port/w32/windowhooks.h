#pragma once
// Test aids of the window layer: a fixed work area and frame extra stand in for the
// display's and the window manager's; a hook sees every read of the message queue.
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

// Called at the start of every PeekMessageA with its removal flags, before the queue
// is read, so it may feed the queue (SDL_PushEvent). Null: none.
using MessagePumpHook = void (*)(UINT removal);
void SetMessagePumpHook(MessagePumpHook hook);

} // namespace port
