#pragma once
// The highlight of an interaction zone: now and then a short burst of star sparkles at
// random opaque points of the zone. After a wait it throws rate sparkles a second until
// its cycle (about 1 s) ends, then waits again. The idle sparkle of every action
// highlight shares one budget: its wait is multiplied by the number of action
// highlights updated in the previous frame, so a screen full of zones stays calm.
#include "Engine/effectmanager.h"
#include "Engine/positiongenerator.h"
#include "Game/effects/actionsparkle.h"
#include "Game/effects/effectlist.h"
#include "Game/effects/izonehl.h"

#include <cstdint>

class ActionHL : public IZoneHL {
public:
    enum Mode { modeIdleSparkle = 1, modeZone = 3 };
    static constexpr std::int32_t poolSize = 64;

    PositionGenerator zone;
    EffectList<ActionSparkle> sparkles;
    EffectManager sparkleManager; // updates and draws the running sparkles
    std::int32_t state = -1;      // -1 idle, 0 running
    std::int32_t mode = modeZone; // modeIdleSparkle: the wait is shared out
    float clock = 0;              // negative while waiting
    float rate = 0;               // sparkles per second of clock after the wait
    float cycleTimer = 0;         // ends the sparkling part of a cycle
    float stepTime = 0;           // not yet taken by the fixed steps
    float sparkleSize = 1;
    float sparkleLife = 1.7f;
    float baseX = 0; // added to every point of the zone
    float baseY = 0;
    float offsetX = 0; // likewise, set by the owner every frame
    float offsetY = 0;
    float waitMin = 0; // seconds between cycles
    float waitMax = 0;

    // Action highlights updated in this frame and in the previous one.
    static inline std::int32_t updatedThisFrame = 0;
    static inline std::int32_t updatedLastFrame = 0;

    // The count of this frame becomes the previous frame's; once per frame.
    static void EndFrame();
    // Both counts back to 0.
    static void ResetFrameCounts();

    void SetRect(const FRect& rect, float delay) override;
    void SetImage(MaskResource* mask, float x, float y, float scale, float delay) override;
    void SetShape(SceneBuilder* builder, const SceneObject* object, float delay) override;
    // One larger, longer sparkle a cycle, after a shared wait: quick waits 3 to 5 s (the
    // first 2 to 4 s), slow ones 5 to 9 s. After a zone setter.
    void StartIdleSparkle(bool quick);
    void SetOffset(const float origin[2]);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    // Running sparkles stay, neither updated nor drawn.
    void Stop() override { state = -1; }

private:
    void Begin(float delay);
    void Arm(float x, float y);
    void Step(float h);
    void FireSparkle(std::int32_t i, std::int32_t n, float h);
};
