#pragma once
// The highlight of an interaction zone: a translucent box over the zone that fades in,
// and an idle sparkle that comes back now and then. Only what the actions use of it.
#include "Engine/ieffect.h"
#include "Engine/sprite.h"
#include "Strevan/Common/rect.h"

#include <cstdint>

class MaskResource;

class ActionHL : public IEffect {
public:
    static constexpr float boxAlpha = 0.25f;
    // Seconds before the first idle sparkle and between the next ones.
    static constexpr float quickWaitMin = 2, quickWaitMax = 4;
    static constexpr float slowWaitMin = 5, slowWaitMax = 9;

    // Keeps how many highlights were updated in the frame that ends and starts the
    // count of the next at 0. The director calls it at the start of every update.
    static void EndFrame();

    static inline std::int32_t updatedThisFrame = 0;
    static inline std::int32_t updatedLastFrame = 0;

    std::int32_t state = -1; // -1 idle, 0 shown
    float clock = 0;         // seconds since the highlight started
    float fadeTime = 0;
    FRect zone;              // on the screen, before the offset
    float offsetX = 0;
    float offsetY = 0;
    bool sparkleArmed = false;
    bool quickSparkle = false;
    float sparkleClock = 0; // negative: the wait before the next idle sparkle
    std::int32_t sparkleCount = 0;
    Sprite box;

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
    // Highlights a rectangle, fading in over the seconds.
    virtual void SetRect(const FRect& rect, float fadeSeconds);
    // Highlights the opaque box of a mask whose centre lies at (x, y).
    virtual void SetImage(MaskResource* mask, float x, float y, float scale, float fadeSeconds);

    // Added to where the highlight is drawn.
    void SetOffset(const float origin[2]);
    // Arms the idle sparkle; the first comes after a random wait.
    void StartIdleSparkle(bool quick);
    // 0 to 1 as the box fades in.
    float GetFade() const;

private:
    void Begin(const FRect& rect, float fadeSeconds);
    float DrawWait() const;
};
