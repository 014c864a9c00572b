#include "Strevan/Resources/loaderhooks.h"

#include "Strevan/Graphics/canvas.h"

// The sound system stops its channels in Strevan/Win32/soundsample.cpp.
void BeginCanvasLoading() { Canvas::Instance()->BeginLoading(); }
void EndCanvasLoading() { Canvas::Instance()->EndLoading(); }
