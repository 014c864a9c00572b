#pragma once
// The armory's, the courtyard's, the undercroft's, the tower's and the bedroom's set pieces.
#include "Game/setpieces/armorysword.h"
#include "Game/setpieces/hedgetrim.h"
#include "Game/setpieces/kegexplosion.h"
#include "Game/setpieces/owlflight.h"
#include "Game/setpieces/varrokghost.h"
