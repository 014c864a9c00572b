#pragma once
// The cottage garden's statue: when "StatueRootsRemoved" becomes set, fire runs over the
// roots around it for two seconds and dies out. The fire burns unseen from the set-up, so
// it shows fully formed the moment it fades in. Without the roots' mask it stays idle.
#include "Engine/particleshader.h"
#include "Game/setpieces/ambientsetpiece.h"

class PhoenixRoseFire : public EmitterSetPiece {
public:
    static constexpr std::int32_t stateUnseen = 0;
    static constexpr std::int32_t stateBurning = 1;
    static constexpr std::int32_t stateDyingOut = 2;
    static constexpr std::int32_t fireGroup = 0;
    static constexpr std::int32_t sparkGroup = 1;
    static constexpr std::int32_t rootAlpha = 250; // mask pixels at least this opaque burn
    static constexpr float fadeInSeconds = 0.25f;
    static constexpr float burnSeconds = 2;

    ParticleShader0 fireShader;
    ParticleShader0 sparkShader;

    void Setup();
    void Update(float seconds) override;

private:
    void SetUpFire(const std::int32_t* pixels, std::int32_t count, std::int32_t rowWidth);
    void SetUpSparks(const std::int32_t* pixels, std::int32_t count, std::int32_t rowWidth);
};
