#pragma once
// The screen's size in pixels, as the coordinates of things placed on it.
#include "Engine/Win32/gameprocess.h"

inline float ScreenWidth() { return static_cast<float>(GameProcess::GetScreenWidth()); }
inline float ScreenHeight() { return static_cast<float>(GameProcess::GetScreenHeight()); }
