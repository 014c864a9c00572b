#pragma once
// The dinner appears on the dining table in a puff of clouds and stars once
// "DinnerServed" is set; then "DinnerRevealed" is set. Entering with the dinner served
// but not yet revealed reveals it without the puff.
#include "Engine/particleshader.h"
#include "Game/setpieces/ambientsetpiece.h"

class DinnerServed : public EmitterSetPiece {
public:
    static constexpr std::int32_t stateWaiting = 0;
    static constexpr std::int32_t statePuff = 1;
    static constexpr std::int32_t stateFading = 2;
    static constexpr std::int32_t cloudGroup = 0;
    static constexpr std::int32_t starGroup = 1;

    ParticleShader0 cloudShader;
    ParticleShader0 starShader;

    void Setup();
    void Update(float seconds) override;

private:
    void SetUpClouds();
    void SetUpStars();
};
