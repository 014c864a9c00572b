#pragma once
// The cave's rocket: once "RocketLaunched" is set it flies away from the viewer along a
// curved path deep into the cave, trailing smoke and fire, and blows the ice wall open at
// its end with a flash, clouds, ice shards and a shake of the screen; then "CaveWallOpen"
// is set. With the wall already open nothing shows.
#include "Engine/path.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/setpieces/ambientsetpiece.h"
#include "Strevan/Common/camera.h"

#include <cstdint>

class CaveExplosion : public EmitterSetPiece {
public:
    static constexpr std::int32_t stateWaiting = 0;
    static constexpr std::int32_t stateFlight = 1;
    static constexpr std::int32_t stateExplosion = 2;
    static constexpr std::int32_t stateAfter = 3;
    static constexpr std::int32_t smokeGroup = 0;
    static constexpr std::int32_t fireGroup = 1;
    static constexpr std::int32_t cloudGroup = 2;
    static constexpr std::int32_t darkGroup = 3;
    static constexpr std::int32_t shardGroup = 4;
    static constexpr float focalLength = 640;
    static constexpr float flightSeconds = 3;

    ParticleShader0 smokeShader;
    ParticleShader0 fireShader;
    ParticleShader0 cloudShader;
    ParticleShader0 darkShader;
    ParticleShader0 shardShader;
    Sprite rocket;
    Sprite flash;
    Sprite mask;
    Camera camera;
    Path flight; // 65 points
    float clock = 0;
    float smokeCursor = 0; // fractions of the path already trailed
    float fireCursor = 0;
    float sizeUnit = 30;

    void Setup();
    void Render() override;
    void Update(float seconds) override;

private:
    static constexpr float shakeSeconds = 1;

    void SetUpShaders();
    void MakeFlight();
    void Fly();
    // Emits trail particles into the group at every spacing the rocket has passed.
    void Trail(std::int32_t group, ParticleShader0& shader, float& cursor, float spacing, float reached);
    void Explode();
    void Shake() const;
};
