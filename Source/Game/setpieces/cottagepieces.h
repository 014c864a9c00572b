#pragma once
// The cottage's and the wolf creek's set pieces.
#include "Game/setpieces/acorndrop.h"
#include "Game/setpieces/ambientsetpiece.h"
#include "Game/setpieces/cottagedoor.h"
#include "Game/setpieces/cottageembers.h"
#include "Game/setpieces/phoenixrosefire.h"
#include "Game/setpieces/spraycloud.h"

// Held, and stopped with the others, but no location sets it up: it stays idle and
// draws nothing.
class ScytheStuck : public AmbientSetPiece {
public:
    void Render() override {}
    void Update(float) override {}
};
