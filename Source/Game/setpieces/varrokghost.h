#pragma once
// The bedroom's mirror. Two candles can be lit ("AtlantisCandle1", "AtlantisCandle2");
// with both burning a ghost shows faintly in the mirror, clearer as the mirror is dusted
// ("MirrorDusted1", "MirrorDusted2"), then fully ("MirrorVarrokAppeared"), turns into a
// prince's ghost and leaves a floating key ("VarrokKeyAppeared") that vanishes once
// taken ("VarrokKeyAcquired"). The piece stays for as long as the room is shown.
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/ambient/brazierflame.h"
#include "Game/setpieces/ambientsetpiece.h"

class VarrokGhost : public AmbientSetPiece {
public:
    static constexpr std::int32_t stateWaiting = 0;
    static constexpr std::int32_t stateFaint = 1;
    static constexpr std::int32_t stateShowing = 2;
    static constexpr std::int32_t stateTurning = 3;
    static constexpr std::int32_t stateKey = 4;
    static constexpr std::int32_t stateKeyTaken = 5;

    ParticleEmitter smokeEmitter; // group i: candle i's smoke
    ParticleShader0 smokeShader;
    BrazierFlame candleFlames[2];
    Sprite mirrorMask;
    Sprite ghost;
    Sprite prince;
    Sprite key;
    float clock = 0;
    float ghostLevel = 0;  // 0..1
    float princeLevel = 0; // 0..1
    float keyAlpha = 0;

    void Setup();
    // Candle 0 or 1 starts to burn and smoke.
    void LightCandle(std::int32_t candle);

    // The ghost, the prince, the mirror's frame over them, the smoke, the candles, the key.
    void Render() override;
    void Update(float seconds) override;

private:
    void SetUpSmoke();
    void RunStory(float seconds);
    void LightNewCandles();
    void ShowGhosts();
    void ShowKey(float seconds);
};
