#pragma once
// Whether the game can open its window: SDL falls back to its offscreen driver when no
// display answers, and the game would then run unseen.
#include <string>

namespace port {

// Empty when a display can show windows, or when SDL_VIDEODRIVER asks for a headless
// driver ("offscreen" or "dummy") by name; else one line saying what is missing and how
// to run headless.
std::string MissingVideoDevice();

} // namespace port
