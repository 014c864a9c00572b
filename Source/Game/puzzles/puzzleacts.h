#pragma once
// What puzzles read of their scene's interactions by position.
#include <cstdint>

class IAction;

// Whether the puzzle scene's interaction at that position is done; false when the scene
// defines fewer.
bool IsActDone(const IAction& action, std::int32_t index);
