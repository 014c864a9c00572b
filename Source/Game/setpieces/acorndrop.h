#pragma once
// The wolf creek's rope swing with an acorn above it. Each click on the swing pushes it,
// the pushes alternating in direction and growing; once it swings far enough to the
// right the acorn falls, spins, fades out just above the ground and scatters leaves, and
// the fall completes "Swing" of "hangingacorn". With "AcornFallen" set the acorn is gone
// and the swing only takes small pushes along its way.
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/ambient/chandelier.h"
#include "Game/setpieces/ambientsetpiece.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/vector.h"

class MouseDevice;

class AcornDrop : public AmbientSetPiece {
public:
    static constexpr std::int32_t stateSwinging = 0;
    static constexpr std::int32_t stateFalling = 1;
    static constexpr std::int32_t stateFallen = 2;
    static constexpr float firstPush = DegToRad(32); // rad/s
    static constexpr float pushGrowth = -1.2f;       // the next push against the last, stronger
    static constexpr float dropAngle = DegToRad(14); // rad, to the right only
    static constexpr float fallenPushAngle = DegToRad(8);
    static constexpr float fallGravity = 800;        // px/s^2
    static constexpr float fallHeight = 325;         // px
    static constexpr float fadeHeight = 32;          // px above the landing, fading out
    static constexpr float leavesHeight = 16;        // px above the landing, the leaves burst
    static constexpr std::int32_t leafCount = 50;
    static constexpr float leafSpread = 0.2f;        // s over which the burst starts

    MouseDevice* mouse;
    Sprite acorn;
    Chandelier swing;
    ParticleEmitter leaves;
    ParticleShader0 leafShader;
    Vector2 startPosition;
    Vector2 landingPosition;
    Vector2 position;
    Vector2 velocity;
    float pushImpulse = firstPush;
    bool pushReady = true; // a push waits for the swing to turn after the last one

    AcornDrop();

    void Setup();
    // Pushes the swing on a click inside its rectangle, unless a close-up is open.
    void HandleInput();

    // The acorn, the leaves, the swing.
    void Render() override;
    void Update(float seconds) override;

private:
    void SetUpLeaves();
    void Fall(float seconds);
};
