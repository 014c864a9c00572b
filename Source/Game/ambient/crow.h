#pragma once
// A crow perched at a point of a location with a faint mirrored reflection below it; it
// blinks now and then and hops to and fro around its perch. Once "CrowsRemoved" is set
// it fades away and never comes back.
#include "Engine/ieffect.h"
#include "Engine/sprite.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class Crow : public IEffect {
public:
    static constexpr float squashSeconds = 0.12f;
    static constexpr float hopSeconds = 0.2f;
    static constexpr float blinkSeconds = 0.15f;
    static constexpr float fadeSeconds = 0.2f;

    std::int32_t state = -1; // -1 idle, 0 perched, 1 crouching, 2 hopping, 4 landing, 5 leaving
    float timer = 0;
    Vector3 perch;
    Vector2 hopOffset; // from the perch
    float nextHop = 0;
    float hopDistance = 0;
    float nextFrame = 0;
    bool facing = false;
    Sprite body;
    Sprite reflection;

    // Perches the crow; once the crows are gone it stays idle.
    void Setup(float x, float y, std::int32_t variant);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void Blink();
    // Scale of a crouch or a landing, then the next state once it is over.
    void Squash(std::int32_t next);
    void Hop();
};
