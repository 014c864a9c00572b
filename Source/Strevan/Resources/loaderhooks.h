#pragma once
// Where the loader reaches the layers above it: the canvas around every job, the error
// window when a job fails, the sound system before a released resource is deleted. Those
// layers set their hooks as they start up; a hook not set is skipped, and a failed job
// without the error window shows its text in a message box.
class IResource;

struct LoaderHooks {
    void (*beginLoading)() = nullptr;
    void (*endLoading)() = nullptr;
    void (*showError)(const char* text) = nullptr;
    void (*stopChannelsPlaying)(IResource* resource) = nullptr;
};

// The one set of hooks the loader calls; set before the first job runs.
LoaderHooks& GetLoaderHooks();

// Around every load job, on the job's thread: the canvas's BeginLoading / EndLoading.
void BeginCanvasLoading();
void EndCanvasLoading();

// A load job ended with this error.
void ShowLoadError(const char* text);

// Before a released resource is deleted: stop every sound channel that plays it.
void StopChannelsPlaying(IResource* resource);
