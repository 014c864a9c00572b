#pragma once
// The instructions overlay's part of a puzzle's frame.
class Action_InScene;
class PuzzleInfo;
class UIPanel;

// Sets the overlay up with the text of that string variable once it is wanted and not yet
// shown, updates it, and gives the action its input back in the frame the overlay closes.
// Returns the seconds the puzzle runs this frame: none while the overlay is open.
float StepPuzzleInfo(Action_InScene& action, PuzzleInfo& info, bool wanted, const char16_t* textVar,
                     float seconds);

// The overlay's part of a puzzle's input: true while the overlay holds the pointer, or when
// the panel's mirror button opens it (only where the puzzle may show it).
bool PuzzleInfoTakesInput(PuzzleInfo& info, UIPanel* owner, bool mayOpen);
