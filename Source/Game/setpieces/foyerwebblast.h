#pragma once
// The foyer's cobweb blown away: sparks fly out across the screen and a burst of dust
// clouds billows up and thins out. It stops once the last cloud is gone.
#include "Engine/particleshader.h"
#include "Game/effects/sparks.h"
#include "Game/setpieces/ambientsetpiece.h"
#include "Strevan/Common/vector.h"

class FoyerWebBlast : public EmitterSetPiece {
public:
    static constexpr std::int32_t stateWaiting = 0;
    static constexpr std::int32_t stateBurst = 1;
    static constexpr std::int32_t cloudGroup = 0;
    static constexpr std::int32_t cloudCount = 30;

    ParticleShader0 cloudShader;
    Sparks sparks;

    // The burst at the position after delay seconds; size scales the clouds.
    void Start(const Vector3* position, float size, float delay);

    // The sparks, then the clouds.
    void Render() override;
    void Update(float seconds) override;

private:
    void SetUpClouds(const Vector3& position, float size);
};
