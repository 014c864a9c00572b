/*
 * Each Setup does nothing but call Stop, and any arguments are ignored.
 */
#include "Game/setpieces/castlewingpieces.h"

void ArmorySword::Setup() { Stop(); }

void HedgeTrim::Setup(const Vector3*, int) { Stop(); }

void KegExplosion::Setup(const Vector3*, int) { Stop(); }

void OwlFlight::Setup() { Stop(); }

void VarrokGhost::Setup() { Stop(); }
