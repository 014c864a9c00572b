#pragma once
// The cottage's and the wolf creek's set pieces.
#include "Game/setpieces/acorndrop.h"
#include "Game/setpieces/cottagedoor.h"
#include "Game/setpieces/cottageembers.h"
#include "Game/setpieces/idlesetpiece.h"
#include "Game/setpieces/phoenixrosefire.h"
#include "Game/setpieces/spraycloud.h"

// Held, and stopped with the others, but no location sets it up.
class ScytheStuck : public IdleSetPiece {
};
