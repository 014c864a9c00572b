#include "Game/setpieces/willowforgepieces.h"

void WillowTears::Setup(bool) { Stop(); }

void SoulShard::Setup(const Vector3*, float, const WideString&, const WideString&) { Stop(); }

void ForgeSmoke::Setup() { Stop(); }

void HoneyDrip::Setup() { Stop(); }

void KeyDrop::Setup() { Stop(); }

void AnimalHeads::Setup() { Stop(); }
void AnimalHeads::HandleInput() {}
