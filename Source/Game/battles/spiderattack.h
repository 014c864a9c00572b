#pragma once
// A spiderling at the end of its thread leaping at the player: it crouches for a second a
// third of the way towards the viewer, then springs at the viewer in the battle's 3-D
// view; the goo lands on the screen 0.7 to 0.8 s into the leap. calm drops to 0 at the
// hit and comes back over 0.8 s; the attack ends when the goo has run off.
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/setpieces/ambientsetpiece.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/vector.h"

class SpiderAttack : public AmbientSetPiece {
public:
    static constexpr std::int32_t stateCrouch = 0;
    static constexpr std::int32_t stateLeap = 1;
    static constexpr float crouchSeconds = 1;
    static constexpr float leapSeconds = 0.75f;
    static constexpr std::int32_t gooCount = 26;
    static constexpr float gooDelay = 0.7f; // into the leap
    static constexpr float recoverSeconds = 0.8f;
    static constexpr float farPlane = 800000;

    Camera camera;
    ParticleEmitter emitter;
    ParticleShader0 gooShader;
    Sprite leapSprite;
    Sprite bodySprite;
    Sprite glowSprite;
    Vector3 from;
    Vector3 to;
    float tilt = 0; // radians, reached at the end of the leap
    float clock = 0;
    float calm = 1; // 0 to 1; 1 while no hit is felt

    void Start(const Camera* view, const Vector3* start, const Vector3* target, float scale);

    void Render() override;
    void Update(float seconds) override;

private:
    void SetUpGoo();
    // Where the crouch ends: a third of the way towards the viewer, at the start's height.
    Vector3 CrouchEnd() const;
};
