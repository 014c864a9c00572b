#pragma once
// The primitive types that shaders draw.
#include <cstdint>

inline constexpr std::int32_t triangleStrip = 5;
