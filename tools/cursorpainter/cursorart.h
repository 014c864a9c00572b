#pragma once
// Placeholder pictures of the game's cursors, drawn by code around the port's hot spots.
#include <array>
#include <cstdint>

constexpr int cursorSide = 32;

// Rows top first, each pixel red, green, blue, alpha.
using CursorPicture = std::array<std::uint8_t, cursorSide * cursorSide * 4>;

// The picture of the executable's cursor of that number (102 to 117).
CursorPicture DrawCursor(int id);
