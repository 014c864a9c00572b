#pragma once
// The dining room's painting catches fire once "DiningFireLit" is set: a burst of sparks,
// then four flames that grow on it, falling embers and smoke while the painting fades
// out; the smoke stays thin for as long as the room is shown. It sets
// "DiningPaintingBurned" two seconds into the burning.
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/setpieces/ambientsetpiece.h"
#include "Strevan/Common/memobjpoolfixed.h"

class PaintingFire : public EmitterSetPiece {
public:
    static constexpr std::int32_t stateWaiting = 0;
    static constexpr std::int32_t stateCatching = 1;
    static constexpr std::int32_t stateBurning = 2;
    static constexpr std::int32_t stateSmouldering = 3;
    static constexpr std::int32_t sparkGroup = 0;
    static constexpr std::int32_t smokeGroup = 1;
    static constexpr std::int32_t emberGroup = 2;
    static constexpr std::int32_t firstFlameGroup = 3;

    struct Flame {
        ParticleShader0 shader;
        std::int32_t emitted = 0; // particles so far
    };

    ParticleShader0 sparkShader;
    ParticleShader0 smokeShader;
    ParticleShader0 emberShader;
    MemObjPoolFixed<Flame> flames;
    Sprite painting;

    // Stays idle, the painting gone, once it has burned.
    void Setup();

    // The painting, then the fire.
    void Render() override;
    void Update(float seconds) override;

private:
    void SetUpSparks();
    void SetUpSmoke();
    void SetUpEmbers();
    void SetUpFlame(ParticleShader0& s);
    void Burn(float seconds);
    void GrowFlame(std::int32_t index, float seconds);
};
