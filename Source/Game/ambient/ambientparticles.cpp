/*
 * Clears old curves and child emitters first, so setting up a carrier again leaves none from its
 * earlier use.
 */
#include "Game/ambient/ambientparticles.h"

#include "Engine/particleshader.h"
#include "Game/effects/effecthelpers.h"

void SetUpCarrier(ParticleShader0& carrier, float left, float top)
{
    carrier.ClearCurves();
    carrier.ClearChildEmitters();
    carrier.SetLife(carrierLife, carrierLife);
    carrier.SetRectangle(1, 1, true);
    carrier.SetCenter(left, top, 0);
    carrier.AddAlphaKey(0, 0); // it carries, it is never seen
}
