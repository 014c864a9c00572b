#pragma once
// The enchantress casting a spell against the heroine: a dark streak of smoke sweeps in,
// her figure fades in wrapped in a coloured aura and holds still, two bolts shoot up from
// her wand with a loud hit, a second smoke trail falls away and she fades out. Its owner
// updates and draws it; it stops once the last wisp has gone.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/effects/lightning.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class EnchantressInterfere : public IEffect {
public:
    static constexpr std::int32_t stateStreak = 0;
    static constexpr std::int32_t stateHold = 1;
    static constexpr std::int32_t stateStruck = 2;
    static constexpr std::int32_t stateFading = 3;
    static constexpr std::int32_t broadWisps = 0;
    static constexpr std::int32_t thinWisps = 1;
    static constexpr std::int32_t auraGroup = 0;
    static constexpr std::int32_t starGroup = 1;
    static constexpr std::int32_t sparkGroup = 2;

    ParticleEmitter auraEmitter; // group 0 aura outline, 1 falling stars, 2 wand sparks
    ParticleEmitter wispEmitter; // group 0 broad smoke wisps, 1 thin smoke wisps
    ParticleShader0 wispShader;
    ParticleShader0 thinWispShader;
    ParticleShader0 auraShader;
    ParticleShader0 starShader;
    ParticleShader0 sparkShader;
    Lightning bolts[2];
    Sprite figure;
    Vector3 position; // the centre of the figure
    std::int32_t state = -1;
    float timer = 0;
    float bobClock = 0; // since Start
    float hold = 0;     // seconds before the strike

    // Restarts the piece: facing below 0 looks left (the streak comes from the right), h
    // scales everything, the strike comes hold seconds after the fade-in, and it all
    // begins after the delay.
    void Start(const Vector3* where, float facing, float h, float holdSeconds, float delay);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    static constexpr float fadeInSeconds = 0.6f;

    void SetUpShaders(float d, float h);
    // One broad wisp, and for an even index a thin one too, born in the w x h box whose
    // top-left corner is the point.
    void EmitWisps(std::int32_t index, const Vector3& corner, float w, float h, float delay);
    void Strike();
    void FallingTrail();
};
