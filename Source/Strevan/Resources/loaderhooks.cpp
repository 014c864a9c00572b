#include "Strevan/Resources/loaderhooks.h"

// No canvas is built yet: nothing to tell. The sound system stops its channels in
// Strevan/Win32/soundsample.cpp.
void BeginCanvasLoading() {}
void EndCanvasLoading() {}
