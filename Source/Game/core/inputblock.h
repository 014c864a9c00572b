#pragma once
// The input block: after a click that must reach nothing else, the director keeps input
// from the scene for the next two updates and forces the default cursor.
#include <cstdint>

inline constexpr std::int32_t inputBlockUpdates = 2;

void BlockInput();
bool IsInputBlocked();
// Once at the end of every director update; never below 0.
void CountDownInputBlock();
