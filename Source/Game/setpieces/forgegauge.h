#pragma once
// The forge's pressure gauge, a close-up window with a needle on a dial and three steam
// buttons around it. Once two of the action scene's interactions are complete the
// needle can be dragged round the dial (it snaps to the nearest notch when let go);
// pressing a button while the needle points within 9 degrees of its notch locks it down
// steaming, any other press springs back after 0.3 s. With all three locked the gauge
// completes "Puzzle".
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/director/actionzoom.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/memobjpoolfixed.h"

#include <cstdint>

struct ForgeGaugeItem {
    static constexpr std::int32_t stateUp = 0;
    static constexpr std::int32_t stateWrong = 1; // pressed at the wrong angle
    static constexpr std::int32_t stateLocked = 2;

    ParticleShader0 steamShader;
    Sprite buttonSprite; // turned to point away from the needle's pivot
    float positionX = 0; // the foot on the screen
    float positionY = 0;
    float targetAngle = 0; // radians, counter-clockwise from +x with y up
    std::int32_t state = stateUp;
    float timer = 0; // since the last press
};

class ForgeGauge : public Action_Zoom {
public:
    static constexpr std::int32_t buttonCount = 3;
    static constexpr std::int32_t busyDragging = 10;
    static constexpr std::int32_t playableStage = 2;
    static constexpr float dragReach = 152; // pixels from the pivot
    static constexpr float firstNotch = DegToRad(-126);
    static constexpr float notchStep = DegToRad(36);
    static constexpr float lowestAngle = DegToRad(-138);
    static constexpr float highestAngle = DegToRad(163);
    static constexpr float lockTolerance = DegToRad(9);

    MemObjPoolFixed<ForgeGaugeItem> buttons;
    ParticleEmitter steamEmitter; // group k steams for button k
    Sprite needleSprite;
    std::int32_t stage = -1; // -1 stopped, else the interactions complete
    float needleTarget = 0;
    float needleAngle = 0;

    ForgeGauge();
    ~ForgeGauge() override;

    std::int32_t Load(const WideString& name, UIPanel* ownerPanel) override;
    void Update(float seconds) override;
    void HandleInput() override;
    void Stop() override;

private:
    void AddButton(std::int32_t k, float offsetY);
    void SwingNeedle(float seconds);
    void StepButton(std::int32_t k, float seconds, float alpha);
    // The first button up under the pointer; a fresh press presses it. True when the
    // pointer is on one.
    bool PressButton(float x, float y, bool pressed);
};
