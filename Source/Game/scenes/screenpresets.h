#pragma once
// The draw preset and the text layout that the scene screens share.
#include <cstdint>

// The render-state preset that draws a picture as it is, covering what lies behind.
inline constexpr std::int32_t opaquePreset = 5;
// Text flags: centred both ways.
inline constexpr std::uint32_t centredText = 0x24;
