#pragma once
// The bonus guardian's and the bonus forest entrance's set pieces.
// Each stays idle for now: its set-up leaves nothing to show.
#include "Game/setpieces/idlesetpiece.h"

class MoonstoneExplode : public IdleSetPiece {
public:
    void Setup();
};

class DeathOrb : public IdleSetPiece {
public:
    void Setup();
};

class DeathOrbDrop : public IdleSetPiece {
public:
    void Setup();
};

class TreeFlame : public IdleSetPiece {
public:
    void Setup();
};
