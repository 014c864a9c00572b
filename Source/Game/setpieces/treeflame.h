#pragma once
// The bonus forest entrance: flames and dripping embers burn over the shape of a tree for
// as long as the location is shown. Without the tree's mask it stays idle.
#include "Engine/particleshader.h"
#include "Game/setpieces/ambientsetpiece.h"

class TreeFlame : public EmitterSetPiece {
public:
    static constexpr std::int32_t stateBurning = 1;
    static constexpr std::int32_t flameGroup = 0;
    static constexpr std::int32_t lavaGroup = 1;
    static constexpr std::int32_t treeAlpha = 250; // mask pixels at least this opaque burn

    ParticleShader0 flameShader;
    ParticleShader0 lavaShader;
    float clock = 0;

    void Setup();
    void Update(float seconds) override;
};
