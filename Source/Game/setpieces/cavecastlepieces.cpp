/*
 * Each Setup only calls Stop; no story flag is read.
 */
#include "Game/setpieces/cavecastlepieces.h"

void CaveExplosion::Setup() { Stop(); }

void CastleCrash::Setup() { Stop(); }

void CrashSmoke::Setup() { Stop(); }

void CastleZeppelin::Setup() { Stop(); }
