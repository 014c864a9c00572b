#pragma once
// The text layout flag sets the menus and panels share.
#include "Strevan/Graphics/textformat.h"

#include <cstdint>

inline constexpr std::uint32_t centredBothWays = textCentred | textCentredVertically;
// Wrapped, each line centred, the block centred vertically.
inline constexpr std::uint32_t wrappedCentred = textMultiLine | textCentred | textCentredVertically;
// Wrapped, each line centred, from the top.
inline constexpr std::uint32_t wrappedCentredTop = textMultiLine | textDefaultFlag | textCentred;
