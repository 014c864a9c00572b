#pragma once
// The foyer's and the dining room's set pieces, and the phoenix eggs of the castle.
#include "Game/setpieces/dinnerserved.h"
#include "Game/setpieces/foyerlight.h"
#include "Game/setpieces/foyerwebblast.h"
#include "Game/setpieces/paintingfire.h"
#include "Game/setpieces/phoenixegg.h"
