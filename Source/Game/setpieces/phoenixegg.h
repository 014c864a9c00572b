#pragma once
// A phoenix egg once the wand is in hand. Until the egg is created its crest in the
// background sparkles; when it is created it fades in, bobbing, with two flapping wings
// of fire and rising stars; when it is taken it fades away.
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/setpieces/ambientsetpiece.h"
#include "Strevan/Common/vector.h"
#include "Strevan/Common/widestring.h"

class MaskResource;

class PhoenixEgg : public AmbientSetPiece {
public:
    static constexpr std::int32_t stateCrest = 0;
    static constexpr std::int32_t stateShown = 1;
    static constexpr std::int32_t stateFading = 3;
    // The fire emitter's groups.
    static constexpr std::int32_t leftWingGroup = 0;
    static constexpr std::int32_t rightWingGroup = 1;
    // The crest emitter's groups.
    static constexpr std::int32_t sparkleGroup = 0;
    static constexpr std::int32_t starGroup = 1;
    static constexpr std::int32_t crestAlpha = 250; // the mask's pixels the crest sparkles on

    ParticleEmitter fireEmitter;  // the wings
    ParticleEmitter crestEmitter; // the crest's sparkle and the stars
    ParticleShader0 sparkleShader;
    ParticleShader0 starShader;
    ParticleShader0 leftWingShader;
    ParticleShader0 rightWingShader;
    Sprite egg;
    MaskResource* crestMask = nullptr; // not owned
    WideString createdFlag;
    WideString acquiredFlag;
    Vector3 eggPosition;
    Vector3 maskPosition;
    float clock = 0;

    // Stays idle before "PhoenixWandAcquired" and once the egg is taken.
    void Setup(const char* eggImage, const Vector3* newEggPosition, const char* maskImage,
               const Vector3* newMaskPosition, const WideString& created, const WideString& acquired);

    // The wings, the egg, the crest's sparkle and the stars.
    void Render() override;
    void Update(float seconds) override;

private:
    void SetUpWing(ParticleShader0& wing);
    void SetUpSparkle();
    void SetUpStars();
};
