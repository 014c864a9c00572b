#pragma once
// 32-bit ARGB colours.
#include <cstdint>

namespace Color {

// Channel by channel a x (1 - t) + b x t, truncated; t is meant to lie in 0..1.
std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, float t);

// The colour's RGB with alpha (0..1) as its top byte, truncated.
inline std::uint32_t WithAlpha(std::uint32_t colour, float alpha)
{
    return (colour & 0xFFFFFFu) | static_cast<std::uint32_t>(static_cast<std::int32_t>(alpha * 255)) << 24;
}

// The colour's RGB with the byte as its alpha.
inline std::uint32_t WithAlphaByte(std::uint32_t colour, std::uint32_t alphaByte)
{
    return (colour & 0xFFFFFFu) | alphaByte << 24;
}

} // namespace Color
