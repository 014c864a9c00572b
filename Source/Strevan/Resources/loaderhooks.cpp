#include "Strevan/Resources/loaderhooks.h"

// No canvas and no sound system are built yet: nothing to tell or to stop.
void BeginCanvasLoading() {}
void EndCanvasLoading() {}
void StopChannelsPlaying(IResource*) {}
