/*
 * Gives five set pieces a Setup that does nothing but Stop.
 */
#include "Game/setpieces/bogislandpieces.h"

void BogStones::Setup() { Stop(); }

void BogTentacles::Setup() { Stop(); }

void TempestuousAir::Setup() { Stop(); }

void TentaclePoison::Setup() { Stop(); }

void KiteStrike::Setup() { Stop(); }
