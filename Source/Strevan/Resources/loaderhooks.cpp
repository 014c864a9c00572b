/*
 * Passes each loader event to the function pointer kept in one process-wide table. Each call reads
 * its hook once, so the null test and the call use the same pointer.
 */
#include "Strevan/Resources/loaderhooks.h"

#include "Port/w32/messagebox.h"

// The table is created on the first call, so layers can set hooks during start-up whatever the
// initialisation order.
LoaderHooks& GetLoaderHooks()
{
    static LoaderHooks hooks;
    return hooks;
}

void BeginCanvasLoading()
{
    if (const auto hook = GetLoaderHooks().beginLoading)
        hook();
}

void EndCanvasLoading()
{
    if (const auto hook = GetLoaderHooks().endLoading)
        hook();
}

void ShowLoadError(const char* text)
{
    if (const auto hook = GetLoaderHooks().showError)
        hook(text);
    else
        MessageBoxA(nullptr, text, nullptr, MB_ICONWARNING);
}

void StopChannelsPlaying(IResource* resource)
{
    if (const auto hook = GetLoaderHooks().stopChannelsPlaying)
        hook(resource);
}
