#pragma once
// The witch's island: once "KiteShown" is set the kite fades in; 2.2 s later lightning
// strikes it and runs down its string with sparks and soot, the kite burns away and
// "KiteLightning" is set. The bolts are seen in a 3-D view of their own.
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/effects/effectlist.h"
#include "Game/effects/lightning.h"
#include "Game/setpieces/ambientsetpiece.h"
#include "Strevan/Common/camera.h"

class KiteStrike : public EmitterSetPiece {
public:
    static constexpr std::int32_t stateWaiting = 0;
    static constexpr std::int32_t stateShowing = 1;
    static constexpr std::int32_t stateBurning = 2;
    static constexpr std::int32_t stateDone = 3;
    static constexpr std::int32_t glowGroup = 0;
    static constexpr std::int32_t sparkGroup = 1;
    static constexpr std::int32_t sootGroup = 2;
    static constexpr std::int32_t kiteAlpha = 10; // faint pixels of the kite's mask count too
    static constexpr std::int32_t boltCount = 48;
    static constexpr float focalLength = 800;
    static constexpr float strikeDelay = 2.2f;
    static constexpr float burnSeconds = 0.4f;

    ParticleShader0 glowShader;
    ParticleShader0 sparkShader;
    ParticleShader0 sootShader;
    Camera camera;
    Sprite kite;
    Sprite kiteString; // set up, never drawn
    Lightning mainBolt;
    EffectList<Lightning> bolts;
    float clock = 0;

    void Setup();

    // The kite and the particles in 2-D, then the bolts through the camera.
    void Render() override;
    void Update(float seconds) override;

private:
    void SetUpShaders();
    void Strike();
    void StrikeString();
    void StrikeKite();
};
