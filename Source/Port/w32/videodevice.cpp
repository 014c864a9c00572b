/*
 * Decides whether a window could be seen, cheapest test first: the environment variables, then
 * starting SDL's video, then asking which kind of driver came up. An empty string means there is
 * nothing to report.
 */
#include "Port/w32/videodevice.h"

#include "Port/w32/windowhooks.h"
#include "Port/w32/windowtable.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace port {
namespace {

constexpr const char* headlessHint = " (to run without a window, set SDL_VIDEODRIVER=offscreen)";

bool HeadlessDriverRequested()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

const char* Variable(const char* name)
{
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset.
    return value && *value ? value : nullptr;
}

} // namespace

std::string MissingVideoDevice()
{
    if (HeadlessDriverRequested())
        return "";
    const char* x11 = Variable("DISPLAY");
    const char* wayland = Variable("WAYLAND_DISPLAY");
    const std::string noDisplay = std::string("no display: neither DISPLAY nor WAYLAND_DISPLAY is set") + headlessHint;
    // Without a display and no driver named, SDL's probes would only print their own
    // complaints before the same answer.
    if (!x11 && !wayland && !Variable("SDL_VIDEODRIVER"))
        return noDisplay;
    if (!window::EnsureVideo())
        return std::string("no video device: ") + SDL_GetError() + headlessHint;
    // Has to follow EnsureVideo, because SDL chooses its driver while starting. Success alone is
    // not enough, as that driver may be a headless one.
    if (!IsHeadlessVideo())
        return "";
    // Reached without a display only when SDL_VIDEODRIVER is set to something other than the two
    // headless names.
    if (!x11 && !wayland)
        return noDisplay;
    // DISPLAY is named in preference to WAYLAND_DISPLAY when both are set.
    return std::string("no display: \"") + (x11 ? x11 : wayland) + "\" cannot be opened" + headlessHint;
}

} // namespace port
