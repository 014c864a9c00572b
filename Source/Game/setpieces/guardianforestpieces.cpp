/*
 * The set-ups here just call Stop, leaving their pieces idle.
 */
#include "Game/setpieces/guardianforestpieces.h"

void MoonstoneExplode::Setup() { Stop(); }

void DeathOrb::Setup() { Stop(); }

void DeathOrbDrop::Setup() { Stop(); }

void TreeFlame::Setup() { Stop(); }
