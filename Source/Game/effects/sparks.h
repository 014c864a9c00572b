#pragma once
// Bursts of glowing sparks thrown from a point in a cone about a direction. Each spark
// falls under gravity with air drag, bounces off the planes its owner declares, turns
// from orange to blue as it speeds up and drags a short trail of light rays. The effect
// keeps and steps its own spark records (1/60 s steps) and runs until stopped; owners
// fire bursts whenever they like and watch GetLiveCount.
#include "Engine/ieffect.h"
#include "Engine/sprite.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

struct SparksItem {
    static constexpr std::int32_t trailLength = 4;

    Vector3 position;
    Vector3 velocity;
    float age;  // negative while waiting to start
    float life; // the record is free once life is not above age
    Vector3 trail[trailLength];
    std::int32_t trailCount;
    std::int32_t newestTrail;
    std::int32_t trailTimer; // steps; a trail point is kept when it reaches 0
};

struct BouncePlane {
    Vector3 point;
    Vector3 normal; // unit, or zero
};
static_assert(sizeof(BouncePlane) == 24);

class Sparks : public IEffect {
public:
    static constexpr float stepSeconds = 1.0f / 60;
    static constexpr float keptSpeed = 0.6f; // of a spark's speed after a bounce
    static constexpr std::int32_t trailSteps = 3;

    MemObjPoolFixed<SparksItem> sparks; // reused, never removed
    MemObjPoolFixed<BouncePlane> planes;
    Sprite sparkSprite;
    Sprite glowSprite;
    Sprite raySprite;
    Vector3 gravity;
    Vector3 origin;
    Vector3 direction; // unit
    Vector3 axis;      // unit
    float spread = 0;  // radians about the axis
    float twist = 0;   // radians out of the spread's plane
    std::int32_t state = -1; // -1 idle, 0 running
    float clock = 0;
    float secondClock = 0;
    float stepClock = 0; // unspent time, less than one step
    float alpha = 0;
    float scale = 1;
    std::int32_t sparkInstances = 0; // drawn this frame
    std::int32_t rayInstances = 0;
    std::int32_t bounces = 0; // in the last step

    Sparks() = default;

    // Prepares a running effect with no sparks; emits nothing.
    void Start(const Vector3* newOrigin, const Vector3* newDirection, const Vector3* newAxis, float newSpread,
               float newTwist);
    // One burst; each pair is a minimum and a maximum. Nothing while idle.
    void Emit(const float count[2], const float spacing[2], const float life[2], const float speed[2]);
    // A bounce plane through the point. Nothing while idle.
    void AddEmitPoint(const Vector3* point, const Vector3* normal);
    void SetGravity(const Vector3* newGravity) { gravity = *newGravity; }
    void SetAlpha(float newAlpha) { alpha = newAlpha; }
    void SetScale(float newScale) { scale = newScale; }
    // Sparks alive or still waiting to start.
    std::int32_t GetLiveCount() const;

    void Render() override;
    bool IsActive() override { return state == 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    static constexpr float fadeSeconds = 0.2f; // at the end of a spark's life

    void Step(SparksItem& spark);
    void Bounce(SparksItem& spark, Vector3& displacement);
    void KeepTrailPoint(SparksItem& spark);
    void BuildInstances();
    void BuildInstances(const SparksItem& spark);
};
