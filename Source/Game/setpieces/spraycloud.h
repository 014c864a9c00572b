#pragma once
// The cottage exterior's cellar: when "CellarRootsRemoved" becomes set while the player
// is there, a puff of dark cloud bursts from it and dies away. Already set on entry:
// nothing.
#include "Engine/particleshader.h"
#include "Game/setpieces/ambientsetpiece.h"

class SprayCloud : public EmitterSetPiece {
public:
    static constexpr std::int32_t cloudGroup = 1; // group 0 stays empty
    static constexpr std::int32_t puffCount = 40;

    ParticleShader0 cloudShader;

    void Setup();
    void Update(float seconds) override;
    // Also frees the live particles.
    void Stop() override;
};
