#pragma once
// SDL keycodes to virtual-key codes of the US layout.
#include "Port/w32/types.h"

#include <cstdint>

namespace port::window {

// 0 for keys the game has no code for.
BYTE VirtualKeyFromKeycode(std::int32_t keycode);
// The SDL keycode of a key with that code (the main one where several share it: Enter,
// left Shift, left Ctrl); 0 for none.
std::int32_t KeycodeFromVirtualKey(BYTE virtualKey);

} // namespace port::window
