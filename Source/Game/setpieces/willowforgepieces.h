#pragma once
// The willow's, the forge's, the west street's and the tavern's set pieces.
// Each stays idle for now: its set-up leaves nothing to show.
#include "Game/setpieces/idlesetpiece.h"
#include "Strevan/Common/widestring.h"
#include "Strevan/Common/vector.h"

class WillowTears : public IdleSetPiece {
public:
    void Setup(bool side);
};

class SoulShard : public IdleSetPiece {
public:
    void Setup(const Vector3* position, float scale, const WideString& revealEvent,
               const WideString& acquireEvent);
};

class ForgeSmoke : public IdleSetPiece {
public:
    void Setup();
};

class HoneyDrip : public IdleSetPiece {
public:
    void Setup();
};

class KeyDrop : public IdleSetPiece {
public:
    void Setup();
};

class AnimalHeads : public IdleSetPiece {
public:
    void Setup();
    void HandleInput();
};
