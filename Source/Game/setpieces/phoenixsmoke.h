#pragma once
// The cottage interior's phoenix and its window smoke. Idle for now.
#include "Game/setpieces/navsetpiece.h"

class PhoenixAspect : public NavSetPiece {
public:
    void Setup() { NoteSetup(); }
};

class CottageSmoke : public NavSetPiece {
public:
    void Setup() { NoteSetup(); }
};
