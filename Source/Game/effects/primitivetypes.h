#pragma once
// The primitive types the effects queue their vertex runs as.
#include <cstdint>

inline constexpr std::int32_t triangleStrip = 5;
