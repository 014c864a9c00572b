#pragma once
// Screen metrics. The screen is the display adapter's desktop mode, so the Direct3D
// stand-in answers these (its adapter hook sets the screen in tests).
#include "Port/w32/types.h"

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

// The desktop's width or height in pixels; 0 for any other index or without a display.
int GetSystemMetrics(int index);
