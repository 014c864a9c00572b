#pragma once
// The witch's island: when "TentaclePoisonUsed" is set, a single puff of poison smoke.
#include "Engine/particleshader.h"
#include "Game/setpieces/ambientsetpiece.h"

class TentaclePoison : public EmitterSetPiece {
public:
    static constexpr std::int32_t stateWaiting = 0;
    static constexpr std::int32_t statePuff = 1;
    static constexpr std::int32_t poisonGroup = 1;
    static constexpr std::int32_t puffParticles = 40;

    ParticleShader0 poisonShader;

    void Setup();
    void Update(float seconds) override;
    // Also frees every particle.
    void Stop() override;
};
