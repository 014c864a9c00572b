#pragma once
// The armory's, the courtyard's, the undercroft's, the tower's and the bedroom's set pieces.
// Each stays idle for now: its set-up leaves nothing to show.
#include "Game/setpieces/idlesetpiece.h"
#include "Strevan/Common/vector.h"

class ArmorySword : public IdleSetPiece {
public:
    void Setup();
};

class HedgeTrim : public IdleSetPiece {
public:
    void Setup(const Vector3* screenPoint, int radius);
};

class KegExplosion : public IdleSetPiece {
public:
    void Setup(const Vector3* screenPoint, int size);
};

class OwlFlight : public IdleSetPiece {
public:
    void Setup();
};

class VarrokGhost : public IdleSetPiece {
public:
    void Setup();
};
