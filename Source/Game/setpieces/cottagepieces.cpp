/*
 * Each Setup here only stops its piece, and AcornDrop's HandleInput does nothing.
 */
#include "Game/setpieces/cottagepieces.h"

void SprayCloud::Setup() { Stop(); }

void AcornDrop::Setup() { Stop(); }
void AcornDrop::HandleInput() {}

void CottageEmbers::Setup() { Stop(); }

void CottageDoor::Setup() { Stop(); }

void PhoenixRoseFire::Setup() { Stop(); }
