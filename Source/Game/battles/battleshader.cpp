/*
 * Prepares a shader for use; it clears the curves, so callers must add their keys afterwards.
 */
#include "Game/battles/battleshader.h"

#include "Engine/particleshader.h"
#include "Game/effects/effecthelpers.h"

void SetUpBattleShader(ParticleShader0& shader, const char* image)
{
    SetShaderImage(shader, image);
    shader.SetBlend(0, additiveTinted);
    SetScreenSpin(shader, 0, twoPi, 0, 0);
    shader.ClearCurves();
}
