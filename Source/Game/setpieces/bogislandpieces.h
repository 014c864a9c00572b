#pragma once
// The bonus bog's and the witch island's set pieces.
// Each stays idle for now: its set-up leaves nothing to show.
#include "Game/setpieces/idlesetpiece.h"

class BogStones : public IdleSetPiece {
public:
    void Setup();
};

class BogTentacles : public IdleSetPiece {
public:
    void Setup();
};

class TempestuousAir : public IdleSetPiece {
public:
    void Setup();
};

class TentaclePoison : public IdleSetPiece {
public:
    void Setup();
};

class KiteStrike : public IdleSetPiece {
public:
    void Setup();
};
