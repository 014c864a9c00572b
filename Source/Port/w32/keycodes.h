#pragma once
// SDL keycodes to virtual-key codes of the US layout.
#include "Port/w32/types.h"

#include <cstdint>

namespace port::window {

// 0 for keys the game has no code for.
BYTE VirtualKeyFromKeycode(std::int32_t keycode);

} // namespace port::window
