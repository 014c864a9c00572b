#pragma once
// Where particles are born, as several set pieces set it.
#include "Engine/particleshader.h"
#include "Strevan/Common/vector.h"

// Born in a filled square of that side centred on the point, at its depth.
inline void SetEmissionSquare(ParticleShader0& shader, const Vector3& centre, float side)
{
    shader.SetRectangle(side, side, true);
    shader.SetCenter(centre.x - side / 2, centre.y - side / 2, centre.z);
}

// Born anywhere from range in front of to range behind the emission shape's depth.
inline void SpreadBirthDepth(ParticleShader0& shader, float range)
{
    const Vector2 depthRange{-range, range};
    shader.SetDepthRange(&depthRange);
}
