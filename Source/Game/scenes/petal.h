#pragma once
// One rose petal of the conclusion: after its start delay it fades in and drifts down a
// curved path from its start to its end, swinging from side to side on a damped spring
// and tumbling less and less as it ages; it ends at the end of the path.
#include "Engine/ieffect.h"
#include "Engine/path.h"
#include "Engine/sprite.h"

#include <cstdint>

class Petal : public IEffect {
public:
    static constexpr std::int32_t stateIdle = -1;
    static constexpr std::int32_t stateFalling = 0;
    static constexpr std::int32_t frameSize = 64; // the cells of "petals"
    static constexpr std::int32_t frameCount = 6;
    static constexpr float fadeInSeconds = 0.2f;
    static constexpr float pixelsPerSecond = 100; // at scale 1
    static constexpr float swingStep = 0.01f;     // seconds

    Path path; // the fall
    Sprite sprite;
    std::int32_t state = stateIdle;
    float timer = 0; // seconds since the start; negative during the delay
    float age = 0;
    float swingAccumulator = 0; // seconds not yet taken by the swing's steps
    float x = 0, y = 0;         // on the path
    float startX = 0, startY = 0;
    float endX = 0, endY = 0;
    float scale = 1;
    float duration = 0; // seconds of the fall
    float swingOffset = 0;
    float swingSpeed = 0;

    // Starts a fall with a frame of "petals" after the delay in seconds; without
    // "petals", or from a start on its end, the petal stays idle.
    void Launch(std::int32_t frame, float x0, float y0, float x1, float y1, float delay);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void StepSwing();
};
