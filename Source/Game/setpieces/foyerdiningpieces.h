#pragma once
// The foyer's and the dining room's set pieces.
// Each stays idle for now: its set-up leaves nothing to show.
#include "Game/setpieces/idlesetpiece.h"
#include "Strevan/Common/widestring.h"
#include "Strevan/Common/vector.h"

class FoyerLight : public IdleSetPiece {
public:
    void Setup();
};

class FoyerWebBlast : public IdleSetPiece {
public:
    void Start(const Vector3* position, float size, float delay);
};

class PaintingFire : public IdleSetPiece {
public:
    void Setup();
};

class DinnerServed : public IdleSetPiece {
public:
    void Setup();
};

class PhoenixEgg : public IdleSetPiece {
public:
    void Setup(const char* eggImage, const Vector3* eggPosition, const char* maskImage, const Vector3* maskPosition,
               const WideString& createdEvent, const WideString& acquiredEvent);
};
