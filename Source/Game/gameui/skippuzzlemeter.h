#pragma once
// The puzzle skip meter at the bottom centre: it fills over two minutes of play between
// two chains running over gears, then rises, glows and enables its skip button.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/path.h"
#include "Engine/sprite.h"
#include "Game/effects/helptext.h"
#include "Game/effects/ribbon.h"
#include "Game/gameui/buttonview.h"
#include "Strevan/Common/memobjpoolfixed.h"

#include <cstdint>

class MouseDevice;

struct SkipMeterGear {
    Sprite sprite;
    float x = 0;
    float y = 0;
    float z = 0;
    float sign = 1;  // turning direction
    float size = 0;  // radius in pixels
    float angleOffset = 0;
};

struct SkipMeterChain {
    MemObjPoolFixed<SkipMeterGear> gears;
    Ribbon ribbon;
    Path path;
    float side = -1; // -1 left, +1 right
};

class SkipPuzzleMeter : public IEffect {
public:
    MouseDevice* mouse = nullptr;
    ParticleEmitter glow;
    ParticleShader0 glowShader;
    SkipMeterChain chains[2];
    float position[3] = {};
    ButtonView skipButton;
    Sprite back;
    Sprite fill;
    HelpText warning;
    std::int32_t state = -1; // -1 off, 0 charging, 1 full
    float clock = 0;
    float rechargeSeconds = 60;
    float charge = 0;
    float rise = 0;
    float chainPhase = 0;
    bool skipRequested = false;
    std::int32_t pressed = -1; // 0 while a press that began on the button is held

    SkipPuzzleMeter();
    SkipPuzzleMeter(const SkipPuzzleMeter&) = delete;
    SkipPuzzleMeter& operator=(const SkipPuzzleMeter&) = delete;
    ~SkipPuzzleMeter() override;

    void Setup();
    void HandleInput();
    float GetCharge() const { return charge; }
    // Held within 0..1; NaN counts as empty.
    void SetCharge(float newCharge);
    bool IsSkipRequested() const { return skipRequested; }
    // The skip button is held or a press on it is.
    bool IsButtonBusy() const { return pressed == 0 || skipButton.IsHeld(); }

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void SetUpGlow();
    void SetUpChain(SkipMeterChain& chain, float side);
    // Gear 0 follows the meter; the belt's path, the gears' turn and the ribbon follow.
    void BuildChain(SkipMeterChain& chain);
    void BuildBelt(SkipMeterChain& chain);
    // Back and fill at the top-left corner, the fill cut to the shown fraction.
    void PlaceFill(float left, float top, float shown);
};
