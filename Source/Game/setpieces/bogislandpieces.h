#pragma once
// The bonus bog's and the witch island's set pieces.
#include "Game/setpieces/bogstones.h"
#include "Game/setpieces/bogtentacles.h"
#include "Game/setpieces/kitestrike.h"
#include "Game/setpieces/tempestuousair.h"
#include "Game/setpieces/tentaclepoison.h"
