#pragma once
// 32-bit ARGB colours.
#include <cstdint>

namespace Color {

// Channel by channel a x (1 - t) + b x t, truncated; t is meant to lie in 0..1.
std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, float t);

} // namespace Color
