#pragma once
// The witch's bog: once "BogTentaclesShown" is set, the tentacles stand in the bog,
// wavering and dripping slime; when "DeathOrbDropped" is set they blacken and shrivel in
// two steps, setting "BogTentacleTipDropped" and then "BogTentaclesRemoved". Input is
// blocked while they change.
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/effects/distortion.h"
#include "Game/setpieces/ambientsetpiece.h"

class BogTentacles : public EmitterSetPiece {
public:
    static constexpr std::int32_t stateStanding = 0;
    static constexpr std::int32_t stateBlackening = 1;
    static constexpr std::int32_t stateShrivelling = 2;
    static constexpr std::int32_t stateWithered = 3;
    static constexpr std::int32_t slimeGroup = 0;
    static constexpr std::int32_t smokeGroup = 1;
    static constexpr std::int32_t tentacleAlpha = 250; // mask pixels at least this opaque drip
    static constexpr float blackeningSeconds = 5;
    static constexpr float shrivellingSeconds = 3;

    ParticleShader0 slimeShader;
    ParticleShader0 smokeShader;
    Sprite tentacles[3]; // whole, blackening, shrivelled
    Distortion waver;
    float clock = 0;

    void Setup();

    // The three tentacles, their wavering, the slime, all in 2-D.
    void Render() override;
    void Update(float seconds) override;

private:
    void Blacken(float seconds);
    void Shrivel(float seconds);
    void Wither();
};
