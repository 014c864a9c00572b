#pragma once
// The hayfield's robot dog, crows and painting. Idle for now.
#include "Game/setpieces/navsetpiece.h"

class TinTin : public NavSetPiece {
public:
    void Setup() { NoteSetup(); }
    void HandleInput() {}
};
