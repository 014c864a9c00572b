#pragma once
// What the session offers the game: a display, the folder for lock files and the
// folder where a crash leaves its text.
namespace port {

// True when DISPLAY or WAYLAND_DISPLAY is set and SDL_VIDEODRIVER is neither
// "offscreen" nor "dummy". Safe inside a signal handler.
bool HasDisplay();

// $XDG_RUNTIME_DIR, or /tmp when it is unset or empty.
const char* LockFolder();

// "crash.txt" goes to this folder once set (the data folder), before that to the
// lock folder. The text is copied; longer than 4095 characters is refused.
void SetCrashFolder(const char* folder);
const char* CrashFolder();

} // namespace port
