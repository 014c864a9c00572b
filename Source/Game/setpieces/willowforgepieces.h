#pragma once
// The willow's tears, the soul shards, the forge's smoke and its honey: emitter pieces
// that follow their story flags.
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/setpieces/ambientsetpiece.h"
#include "Strevan/Common/vector.h"
#include "Strevan/Common/widestring.h"

// Tears dropping from the willow's crown once its vines are gone; side 1 is the nearer,
// bigger set and splashes where its tears end.
class WillowTears : public EmitterSetPiece {
public:
    static constexpr std::int32_t stateDry = 0;
    static constexpr std::int32_t stateFalling = 1;
    static constexpr float preRun = 3; // s, when the tears already fall at entry

    ParticleShader0 tearShader;
    ParticleShader0 sliverShader;
    ParticleShader0 splashShader;

    void Setup(bool side);
    void Update(float seconds) override;

private:
    void StartTears();
};

// A soul shard hovering over smoke and sparks: shown once its reveal flag is set, fading
// away once its acquire flag is set.
class SoulShard : public AmbientSetPiece {
public:
    static constexpr std::int32_t stateHidden = 0;
    static constexpr std::int32_t stateShown = 1;
    static constexpr std::int32_t stateFading = 3;
    static constexpr float fadeTime = 0.2f;

    ParticleEmitter smoke;
    ParticleShader0 smokeShader;
    ParticleEmitter sparks;
    ParticleShader0 glowShader;
    ParticleShader0 streakShader;
    Sprite shard;
    WideString revealEvent;
    WideString acquireEvent;
    Vector3 position;
    float totalTime = 0;
    float fade = 0;
    float masterAlpha = 1;

    void Setup(const Vector3* where, float scale, const WideString& reveal, const WideString& acquire);
    void Render() override;
    void Update(float seconds) override;

private:
    void SetUpShaders(float scale);
};

// The forge chimney's smoke once the blacksmith's puzzle is solved, blown aside once it
// is diverted.
class ForgeSmoke : public EmitterSetPiece {
public:
    static constexpr std::int32_t stateFirstFrame = 0;
    static constexpr std::int32_t stateNoSmoke = 1;
    static constexpr std::int32_t stateChimney = 2;
    static constexpr std::int32_t stateDiverted = 3;

    ParticleShader0 chimneyShader;
    ParticleShader0 divertedShader;

    void Setup();
    void Update(float seconds) override;

private:
    void Emit(std::int32_t group, std::int32_t nextState);
};

// Honey oozing and dripping, seen once it runs.
class HoneyDrip : public EmitterSetPiece {
public:
    static constexpr std::int32_t stateHidden = 0;
    static constexpr std::int32_t stateShown = 2;

    ParticleShader0 oozeShader;
    ParticleShader0 dropShader;

    void Setup();
    void Update(float seconds) override;

private:
    float groupAlpha = 0;
};
