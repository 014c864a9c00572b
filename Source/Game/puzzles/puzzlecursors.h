#pragma once
// The cursors of the game definition that the puzzles ask for over their pieces.
#include <cstdint>

inline constexpr std::int32_t interactCursor = 3;
inline constexpr std::int32_t searchCursor = 5;
