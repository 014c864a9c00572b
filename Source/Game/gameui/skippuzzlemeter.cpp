#include "Game/gameui/skippuzzlemeter.h"

// Placeholder bodies: the meter helper replaces them.
SkipPuzzleMeter::SkipPuzzleMeter() = default;
SkipPuzzleMeter::~SkipPuzzleMeter() = default;
void SkipPuzzleMeter::Setup() { state = 0; charge = 0; skipRequested = false; }
void SkipPuzzleMeter::HandleInput() {}
void SkipPuzzleMeter::SetCharge(float newCharge) { charge = newCharge; }
void SkipPuzzleMeter::Render() {}
void SkipPuzzleMeter::Update(float) {}
void SkipPuzzleMeter::Stop() { state = -1; }
