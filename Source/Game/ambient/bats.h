#pragma once
// A flight of bats along a smooth path in depth, each flapping and weaving, leaving one
// after another; the flight stops itself once the last bat has flown.
#include "Engine/ieffect.h"
#include "Engine/path.h"
#include "Engine/sprite.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

struct Bat {
    Vector3 offset;
    float progress; // seconds along the flight; negative while waiting
    float flapRate; // cycles per second
    float wobbleRate;
    float wobblePhase;
    float wobbleRadius;
};

class Bats : public IEffect {
public:
    static constexpr float flightSeconds = 1.75f;
    static constexpr std::int32_t pathSamples = 120;

    std::int32_t state = -1; // -1 idle, 0 flying
    float timer = 0;
    float clock = 0;
    Camera camera;
    Path path;
    float alpha = 1; // the owner may write it after Setup
    Sprite batSprite;
    MemObjPoolFixed<Bat> bats;

    // count bats along a spline through the four points; spread (seconds) parts their
    // starts, the first bat waiting longest.
    void Setup(const Camera& newCamera, const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
               std::int32_t count, float spread, float delay);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
};
