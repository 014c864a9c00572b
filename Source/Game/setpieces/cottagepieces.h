#pragma once
// The cottage's and the wolf creek's set pieces.
// Each stays idle for now: its set-up leaves nothing to show.
#include "Game/setpieces/idlesetpiece.h"

class SprayCloud : public IdleSetPiece {
public:
    void Setup();
};

class AcornDrop : public IdleSetPiece {
public:
    void Setup();
    void HandleInput();
};

class ScytheStuck : public IdleSetPiece {
};

class CottageEmbers : public IdleSetPiece {
public:
    void Setup();
};

class CottageDoor : public IdleSetPiece {
public:
    void Setup();
};

class PhoenixRoseFire : public IdleSetPiece {
public:
    void Setup();
};
