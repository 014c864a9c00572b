/*
 * Reads the session's environment variables afresh on each call and keeps the crash folder in a
 * fixed buffer, so no heap is needed. Until a folder is set, CrashFolder falls back to LockFolder.
 */
#include "Port/w32/environment.h"

#include <cstdlib>
#include <cstring>

namespace port {
namespace {
constexpr std::size_t folderCapacity = 4096;
char crashFolder[folderCapacity];

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}
}

bool HasDisplay()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        return false;
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

const char* LockFolder() { return IsSet("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "/tmp"; }

void SetCrashFolder(const char* folder)
{
    // The closing null takes one of the 4096 bytes. A refused folder leaves the earlier one in
    // force.
    if (!folder || std::strlen(folder) >= folderCapacity)
        return;
    std::strcpy(crashFolder, folder);
}

const char* CrashFolder() { return crashFolder[0] ? crashFolder : LockFolder(); }

} // namespace port
