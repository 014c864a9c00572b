#pragma once
// The death orb in the bonus guardian's clearing: hidden until "DeathOrbReleased" is set,
// then hovering in dark flames and a glowing haze until "DeathOrbAcquired" is set, when
// it fades out.
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/setpieces/ambientsetpiece.h"
#include "Strevan/Common/vector.h"
#include "Strevan/Common/widestring.h"

class DeathOrb : public AmbientSetPiece {
public:
    static constexpr std::int32_t stateHidden = 0;
    static constexpr std::int32_t stateShown = 1;
    static constexpr std::int32_t stateFading = 3;
    static constexpr float fadeSeconds = 0.2f;

    ParticleEmitter flames;     // group 0: the flames
    ParticleShader0 flameShader;
    ParticleEmitter haze;       // group 0: the haze, group 1: the slashes
    ParticleShader0 hazeShader;
    ParticleShader0 slashShader;
    Sprite orb;
    Vector3 position;
    WideString releasedFlag;
    WideString acquiredFlag;
    float bobClock = 0;
    float visibility = 0;

    void Setup();

    // The flames, the orb, the haze.
    void Render() override;
    void Update(float seconds) override;

private:
    void SetUpFlames(float width, float height);
    void SetUpHaze(float width, float height);
};
