#pragma once
// Where the loader reaches the canvas and the sound system. Each is called from one
// place in the loader; the canvas and the sound system fill them in.
class IResource;

// Around every load job, on the job's thread: the canvas's BeginLoading / EndLoading.
void BeginCanvasLoading();
void EndCanvasLoading();

// Before a released resource is deleted: stop every sound channel that plays it
// (while the sound system finds such a channel, stop it).
void StopChannelsPlaying(IResource* resource);
