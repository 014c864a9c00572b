#pragma once
// The answer to a hint: two coloured light streaks shot from a point near the viewer
// into the depth towards the hinted spot. They spiral about their line of flight, curl
// into an orbit about the spot and burst outwards and fade. Each streak is a ribbon two
// vertices wide over a window of simulated points, sprinkled with glints; everything
// lives in the effect's own camera space and is drawn through its own projection.
#include "Engine/ieffect.h"
#include "Engine/path.h"
#include "Engine/sprite.h"
#include "Game/effects/ribbon.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

struct StreakPoint {
    Vector3 position;
    Vector3 tangent; // unit
    Vector3 velocity;
    Vector3 acceleration;
    float pullStrength;
    float drag;
    float launchClock; // the point is pulled outward once this passes 3
    float fadeClock;   // it fades from 4.25 to 5
};

class HintZoneEffect : public IEffect {
public:
    static constexpr float focalLength = 800;
    static constexpr float farPlane = 800000;
    static constexpr float stepSeconds = 0.01f;
    static constexpr float guideSpacing = 40;    // of depth per guide point
    static constexpr std::int32_t windowPoints = 43;

    struct Streak {
        MemObjPoolFixed<StreakPoint> points;
        Ribbon ribbon;
        Sprite glint; // one instance per glint
        Vector3 target;
        float stepClock = 0; // unspent physics time
        float duration = 0;  // of the head's run, seconds
        float progress = 0;  // of the head, 0 to 1
        std::uint32_t colours[2] = {0, 0};
        std::int32_t glintCount = 0; // of this frame
    };

    MemObjPoolFixed<Streak> streaks;
    Path guide; // the last streak's, kept for its storage
    Camera camera;
    std::int32_t state = -1; // -1 idle, 0 running
    float clock = 0;
    float startDelay = 0;
    std::int32_t objectId = 0; // kept for the owner

    HintZoneEffect() = default;
    HintZoneEffect(const HintZoneEffect&) = delete;
    HintZoneEffect& operator=(const HintZoneEffect&) = delete;

    // Source and target are screen points with their depth in z; the radius is that of
    // the orbit in screen pixels at the target's depth. The fifth value is not used.
    void Start(std::int32_t hintedObject, const Vector3* source, const Vector3* target, float radius, float spare,
               float delay);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    static constexpr float fadeSeconds = 0.75f;

    void BuildStreak(Streak& streak, std::int32_t index, Vector3 source, Vector3 target, float radius, float side);
    // The guide from the source (at distance along direction from the target) to a circle
    // of the orbit radius about it; empty when the depth span holds fewer than 2 points.
    void BuildGuide(const Vector3& target, const Vector3& direction, float distance, float orbitRadius,
                    float depthSpan, float spin, float twist);
    void SamplePoints(Streak& streak, float duration, float depthSpan);
    // Whether the streak still holds the effect open.
    bool UpdateStreak(Streak& streak, float seconds);
    void StepPhysics(Streak& streak, std::int32_t head);
    bool BuildRibbon(Streak& streak, float head, float tail);
    void AddGlint(Streak& streak, const Vector3& from, const Vector3& to, std::uint32_t colour, float alpha,
                  float halfWidth);
};
