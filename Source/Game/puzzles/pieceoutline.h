#pragma once
// The glowing outline the puzzles draw round their pieces.
#include <cstdint>

inline constexpr float outlineRadius = 3;
inline constexpr std::uint32_t outlineColour = 0xffc8ff81;
