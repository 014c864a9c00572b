#pragma once
// The bonus chapter's forest guardian. Idle for now: there is no fight to strike at.
#include "Game/setpieces/navsetpiece.h"

class ForestGuardian : public NavSetPiece {
public:
    void Setup() { NoteSetup(); }
    void Attack() {}
};
