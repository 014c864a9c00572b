#pragma once
// The forest guardian's end: clouds and smoke burst along a line from the moonstone to the
// ground, rubble rains from the top of the screen for 6 s, and the picture shakes for a
// second. It stops once the last piece of rubble has landed.
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Game/setpieces/ambientsetpiece.h"
#include "Strevan/Common/vector.h"

class GuardianExplosion : public AmbientSetPiece {
public:
    static constexpr std::int32_t stateWaiting = 0;
    static constexpr std::int32_t stateBurst = 1;
    static constexpr std::int32_t stateRubble = 2;
    static constexpr std::int32_t cloudGroup = 1;
    static constexpr std::int32_t smokeGroup = 2;
    static constexpr std::int32_t rubbleGroup = 1;

    ParticleEmitter clouds; // clouds and smoke, in screen space
    ParticleShader0 cloudShader;
    ParticleShader0 smokeShader;
    ParticleEmitter rubble; // in the 3-D view
    ParticleShader0 rubbleShader;
    float shakeClock = 0;

    // from and to in virtual-screen pixels; the burst waits delay seconds.
    void Start(const Vector2* from, const Vector2* to, float delay);

    void Render() override;
    void Update(float seconds) override;

private:
    static constexpr float focalLength = 640;
    static constexpr float farPlane = 800000;

    void SetUpShaders();
    // count particles of the group spread along the line, each in a square growing to side.
    void Spread(ParticleShader0& shader, std::int32_t group, std::int32_t count, float side, const Vector2& from,
                const Vector2& to, float delay);
};
