#pragma once
// A pair of coloured eyes in the dark that open, blink (the two slightly out of step),
// glance sideways, change their slant and close again, each with a soft glow. They live
// in a perspective view of focal length 640. Pooled: Setup may be repeated and rebuilds
// everything.
#include "Engine/ieffect.h"
#include "Engine/sprite.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class GlowingEyes : public IEffect {
public:
    enum State : std::int32_t { idle = -1, open = 0, closed = 1 };
    static constexpr float focalLength = 640;
    static constexpr float farPlane = 60000;
    static constexpr float openingSeconds = 0.3f;

    Camera camera; // identity view
    Sprite leftEye;
    Sprite rightEye;
    Sprite glow; // instances 0 and 1: left and right
    Vector3 position; // world
    float headTurn = 0;
    float headTurnTarget = 0;
    float roll = 0;
    float size = 5;
    float openness = 0;
    float maxOpenness = 1; // the owner may lower it
    float leftBlink = 1;   // 1 open
    float rightBlink = 1;
    std::int32_t state = idle;
    float timer = 0;
    float openDuration = 0;
    float blinkTimer = 0;
    float leftBlinkSpeed = 0; // blinks per second
    float rightBlinkSpeed = 0;
    float glanceTimer = 0;

    GlowingEyes() = default;

    // point = (screen x, screen y, depth): the eyes sit where that screen point lies at
    // that depth. They start closed.
    void Setup(const Vector3* point, std::uint32_t colour);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void UpdateOpening(float seconds);
    void UpdateBlink();
    void UpdateGlance(float seconds);
    float Slant() const;
    void PlaceEye(Sprite& eye, const Vector3& at, float blink, float screenRotation, std::int32_t glowInstance);
};
