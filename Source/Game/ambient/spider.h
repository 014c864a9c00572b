#pragma once
// A spider crawling in bursts over a plane of the scene (a wall, a ceiling, a floor) seen
// in perspective, roaming inside a circle and turning back when it strays outward.
#include "Engine/ieffect.h"
#include "Engine/sprite.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/matrix4.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class Spider : public IEffect {
public:
    static constexpr float edge = 0.7f; // of the radius, where an outward spider turns back

    std::int32_t state = -1; // -1 idle, 0 roaming, 1 turning
    float timer = 0;
    Camera camera;
    Vector2 screenPoint; // where the plane's origin is seen
    Vector3 planeOrigin;
    Vector3 planeNormal;
    Matrix4 plane; // rows: two directions in the plane, the normal, the origin
    Vector2 position; // plane units
    Vector2 velocity;
    float heading = 0; // travel along (cos, -sin)
    float turnRate = 0;
    float turnAcceleration = 0;
    float turnTarget = 0;
    float gaitPhase = 0;
    float gaitRate = 0;
    float radius = 0; // plane units
    float scale = 0;
    float legPhase = 0;
    Sprite body;
    Sprite legs;

    // The radius and scale are in screen pixels and screen scale at the plane's origin,
    // which is seen at the screen point.
    void Setup(const Vector2& point, const Vector3& normal, const Vector3& origin, float radiusPixels,
               float screenScale, float alpha);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    // 0 while the spider stands, 1 at full pace.
    float Gait(float seconds);
    void Steer(float seconds, float gait);
};
