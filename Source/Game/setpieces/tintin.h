#pragma once
// The hayfield's robot dog. Once dropped it runs off the right edge, barks, leaps back
// towards the crows crackling with arcs, scares them off ("CrowsRemoved") and blows apart
// while the screen shakes ("RobotDogDestroyed").
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/setpieces/ambientsetpiece.h"
#include "Strevan/Common/vector.h"

#include <array>

class TinTin : public AmbientSetPiece {
public:
    static constexpr std::int32_t stateWaiting = 0;
    static constexpr std::int32_t stateRunningOff = 2;
    static constexpr std::int32_t stateAttack = 3;
    static constexpr std::int32_t stateVanishing = 4;
    static constexpr std::int32_t stateDestroyed = 5;
    static constexpr float runOffTime = 2;      // s
    static constexpr float pauseTime = 1;       // s off screen
    static constexpr float leapTime = 5;        // s
    static constexpr float arcsAt = 2.5f;       // s into the leap
    static constexpr float explodesAt = 4.85f;  // s into the leap
    static constexpr float vanishTime = 0.6f;   // s
    static constexpr float shakeTime = 1.5f;    // s
    static constexpr float barkX = 1024;        // where the bark is heard from

    std::array<Vector3, 4> path{}; // (x, y, scale)
    ParticleEmitter emitter;
    ParticleShader0 arcShader;
    ParticleShader0 partsShader;
    ParticleShader0 smokeShader;
    ParticleShader0 cloudShader;
    Sprite dog;
    Sprite crows;
    float x = 0;
    float y = 0;
    float scale = 1;
    float runClock = 0;
    float shakeClock = 0;
    bool crowsLeaving = false;
    float crowsClock = 0;

    void Setup();
    // A click changes nothing about the dog.
    void HandleInput() {}

    void Render() override;
    void Update(float seconds) override;

private:
    void SetUpShaders();
    void MoveAlong(const Vector3& from, const Vector3& to, float p);
    void Attack();
    void Explode();
    void UpdateCrows(float seconds);
};
