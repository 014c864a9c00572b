#pragma once
// A swarm of fireflies rising through a rectangle of a location, born deeper towards its
// top, circling as they drift upward, glowing up and dying out, each drawn in
// perspective as a dark body, a soft glow and a small coloured flare.
#include "Engine/ieffect.h"
#include "Engine/sprite.h"
#include "Strevan/Common/memobjlist.h"
#include "Strevan/Common/rect.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

struct Firefly {
    Vector3 position; // world units, seen at its birth point of the screen
    Vector3 orbit;    // added when drawn
    Vector3 velocity;
    float age; // negative while waiting to be born
    float life;
    float brightness;
    float orbitPhase;
    float orbitRadius;
    float orbitRate;
};

class Fireflies : public IEffect {
public:
    static constexpr float prewarmStep = 0.1f;
    static constexpr float prewarmSeconds = 3;

    std::int32_t state = -1; // -1 idle, 0 running
    float timer = 0;
    float clock = 0; // drives the orbits
    FRect area;      // screen pixels
    float nearDepth = 0; // at the bottom of the area
    float farDepth = 0;  // at its top
    float rate = 0;      // flies per second
    float accumulator = 0;
    MemObjList<Firefly> flies; // in birth order
    Sprite body;
    Sprite glow;
    Sprite flare;
    std::int32_t drawnCount = 0;

    void Setup(const FRect& newArea, float bottomDepth, float topDepth, float flyRate);
    // Births, ageing and drift; the drawing pass of Update ages the flies once more.
    void Step(float dt);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void SpawnFly();
    void DrawFly(const Firefly& fly, std::int32_t i);
};
