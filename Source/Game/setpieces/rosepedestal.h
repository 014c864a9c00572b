#pragma once
// An eye on a pedestal inside a close-up window. While fewer than four of the first five
// interactions of the action scene are complete it opens, glances either way and blinks
// at random; when exactly four are complete it wakes (pictures 8 to 15 over 1.5 s) and
// then holds picture 14; with all five it shows the closed eye.
#include "Engine/sprite.h"
#include "Game/director/actionzoom.h"

#include <cstdint>

class RosePedestal : public Action_Zoom {
public:
    static constexpr std::int32_t stateStopped = -1;
    static constexpr std::int32_t stateIdle = 0;
    static constexpr std::int32_t stateAwakening = 1;
    static constexpr std::int32_t stateAwake = 2;
    static constexpr std::int32_t stateDone = 3;
    static constexpr std::int32_t phaseOpening = 0;
    static constexpr std::int32_t phaseLookOneWay = 1;
    static constexpr std::int32_t phaseLookOtherWay = 2;
    static constexpr std::int32_t phaseBlink = 3;
    static constexpr std::int32_t watchedInteractions = 5;

    Sprite eyeSprite;
    std::int32_t state = stateStopped;
    float timer = 0;
    std::int32_t lookPhase = phaseOpening;
    float hold = 0;       // seconds the idle animation still pauses
    float phaseClock = 0; // negative: a pause before the animation
    bool holdTaken = false;

    RosePedestal();
    ~RosePedestal() override;

    std::int32_t Load(const WideString& name, UIPanel* ownerPanel) override;
    void Update(float seconds) override;
    void Stop() override;

private:
    void StepIdle();
    // The glance is held up to 1.2 s when it reaches its far side the first time.
    void HoldGlance(std::int32_t n);
};
