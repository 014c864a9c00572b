#pragma once
// What puzzles read of their scene's interactions by position, and how they report one
// done.
#include <cstdint>

class IAction;

// Whether the puzzle scene's interaction at that position is done; false when the scene
// defines fewer.
bool IsActDone(const IAction& action, std::int32_t index);

// Completes the named interaction of the current scene, "Puzzle" when a puzzle is solved.
void CompleteInteraction(const char16_t* name);
