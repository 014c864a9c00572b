#pragma once
// The cave's and the castle grounds' set pieces.
// Each stays idle for now: its set-up leaves nothing to show.
#include "Game/setpieces/idlesetpiece.h"

class CaveExplosion : public IdleSetPiece {
public:
    void Setup();
};

class CastleCrash : public IdleSetPiece {
public:
    void Setup();
};

class CrashSmoke : public IdleSetPiece {
public:
    void Setup();
};

class CastleZeppelin : public IdleSetPiece {
public:
    void Setup();
};
