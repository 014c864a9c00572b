#pragma once
// The bonus guardian's, the bonus forest entrance's and the death orb's set pieces.
#include "Game/setpieces/deathorb.h"
#include "Game/setpieces/deathorbdrop.h"
#include "Game/setpieces/moonstoneexplode.h"
#include "Game/setpieces/treeflame.h"
