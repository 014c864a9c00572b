#pragma once
// A newly acquired inventory item flying from where it was picked up into its slot: it
// pops up on a spring, flies a curved path wearing a dark outline and trailing slashes
// and stars, and flashes once on landing. A quick flight (an unused item going back)
// has no outline, trail or flash.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/path.h"
#include "Engine/sprite.h"
#include "Game/effects/spriteoutline.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class IResource;

class AcquireItemEffect : public IEffect {
public:
    static constexpr float springStep = 0.01f;
    static constexpr float popSeconds = 0.65f;
    static constexpr float flightSeconds = 0.85f;
    static constexpr float quickFlightSeconds = 0.35f;
    static constexpr float trailSeconds = 1.5f;     // of the total clock before the trail fades
    static constexpr float trailFadeSeconds = 1.2f;
    static constexpr std::int32_t pathSegments = 200;

    ParticleEmitter trail; // group 0 slashes, group 1 stars
    ParticleShader0 slashShader;
    ParticleShader0 starShader;
    Path flightPath;
    Sprite item;
    SpriteOutline outline;
    bool quick = false;
    std::int32_t itemIndex = -1;
    std::int32_t state = -1; // -1 idle, 100 started, 0 popping up, 1 flying, 2 landed
    float phaseClock = 0;
    float totalClock = 0;
    float springClock = 0; // unspent spring time
    float slashCarry = 0;
    float starCarry = 0;
    Vector2 position;
    Vector2 start;
    Vector2 target;
    Vector2 itemScale;   // in the slot
    Vector2 springScale;
    float springVelocity = 0;
    Vector2 scale; // drawn this frame: the spring's, then the flight's
    float progress = 0;
    float motionAngle = 0; // of travel on the screen, y up
    float outlineAlpha = 0;

    // The item's picture and mask must both be there; only the picture is drawn. Without
    // either, or with the target on the start, the effect stays idle.
    void Start(IResource* picture, IResource* mask, float fromX, float fromY, float toX, float toY,
               float slotScale, bool quickFlight, float delay);
    void SetItemIndex(std::int32_t index) { itemIndex = index; }
    std::int32_t GetItemIndex() const { return itemIndex; }
    // Popping up or flying: the slot holds its own picture back.
    bool IsFlying() const { return state == 0 || state == 1; }
    // Since the start; negative during the delay.
    float GetElapsed() const { return totalClock; }

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void SetUpShaders();
    void PopUp();
    void Fly();
    void Land();
    void EmitTrail(float seconds);
};
