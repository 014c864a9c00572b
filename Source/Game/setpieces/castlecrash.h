#pragma once
// The castle grounds after the zeppelin's fall. CastleCrash: on the first entry the crash
// plays, debris trailing fire and smoke with snow dust at the impact, seen in a 3-D view,
// while the whole view sways, rolls and settles; "ZeppelinCrashed" is set at once, so it
// plays only once. CrashSmoke: the wreck smokes until "ZeppelinRepaired2" is set.
#include "Engine/particleshader.h"
#include "Game/setpieces/ambientsetpiece.h"
#include "Game/setpieces/viewedemitterpiece.h"

#include <cstdint>

class CastleCrash : public ViewedEmitterPiece {
public:
    static constexpr std::int32_t stateCrash = 0;
    static constexpr std::int32_t stateSettling = 1;
    static constexpr std::int32_t debrisGroup = 0;
    static constexpr std::int32_t fireGroup = 1;
    static constexpr std::int32_t smokeGroup = 2;
    static constexpr std::int32_t dustGroup = 3;
    static constexpr float crashDepth = 5000;
    static constexpr float preRunSeconds = 3;

    ParticleShader0 debrisShader; // invisible carriers of the fire and smoke
    ParticleShader0 fireShader;
    ParticleShader0 smokeShader;
    ParticleShader0 dustShader;
    float swayX = 1;
    float swayY = 1;
    float roll = 0;

    void Setup();
    void Update(float seconds) override;

private:
    void SetUpShaders();
    void ScatterDebris();
    void Sway();
};

class CrashSmoke : public EmitterSetPiece {
public:
    static constexpr std::int32_t stateSmoking = 0;
    static constexpr std::int32_t stateFading = 1;

    ParticleShader0 cloudShader;

    void Setup();
    void Update(float seconds) override;
};
