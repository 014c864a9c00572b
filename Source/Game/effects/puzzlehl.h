#pragma once
// The blue-green highlight of a zone that opens a puzzle.
#include "Game/effects/glowzonehl.h"

inline constexpr GlowZoneLook puzzleLook{{0xFF4FC7A6, 0xFF3779F4}, 0.15f, {0xFF60FDD2, 0xFF53BCFF}, 0.15f};

class PuzzleHL : public GlowZoneHL {
public:
    PuzzleHL() : GlowZoneHL(puzzleLook) {}
};
