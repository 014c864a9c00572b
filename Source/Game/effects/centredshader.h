#pragma once
// Shaders that draw a named picture centred on each particle, as set pieces and puzzles
// start them.
#include "Engine/particleshader.h"
#include "Game/effects/effecthelpers.h"

#include <cstdint>

// The curves cleared; the whole named picture centred on each particle, drawn with the
// blend preset, each particle living lifeMin to lifeMax seconds.
inline void StartCentredShader(ParticleShader0& shader, const char* image, std::int32_t blend, float lifeMin,
                               float lifeMax)
{
    StartPictureShader(shader, image, blend, lifeMin, lifeMax);
    shader.SetPivot(0.5f, 0.5f);
}

// A centred picture added tinted on what lies behind, sized sizeMin to sizeMax and tinted
// between the two colours.
inline void StartCentredGlow(ParticleShader0& shader, const char* image, float lifeMin, float lifeMax, float sizeMin,
                             float sizeMax, std::uint32_t colourA, std::uint32_t colourB)
{
    StartCentredShader(shader, image, additiveTinted, lifeMin, lifeMax);
    shader.SetSize(sizeMin, sizeMax);
    shader.SetColors(colourA, colourB);
}
