/*
 * The bodies here do nothing but call Stop, so a set-up or start through them leaves the piece
 * idle.
 */
#include "Game/setpieces/foyerdiningpieces.h"

void FoyerLight::Setup() { Stop(); }

void FoyerWebBlast::Start(const Vector3*, float, float) { Stop(); }

void PaintingFire::Setup() { Stop(); }

void DinnerServed::Setup() { Stop(); }

void PhoenixEgg::Setup(const char*, const Vector3*, const char*, const Vector3*, const WideString&, const WideString&)
{
    Stop();
}
