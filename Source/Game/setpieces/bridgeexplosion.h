#pragma once
// The cold pass's bridge: while "BridgeExploded" is clear the intact bridge shows. Once
// the heroine owns the boots the enchantress shows up, the view zooms towards the bridge
// and it blows apart in fire, snow and planks seen in a 3-D view of their own, with a
// jolt of the screen; when the view has eased back "BridgeExploded" is set.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/setpieces/enchantressinterfere.h"
#include "Strevan/Common/camera.h"

#include <cstdint>

class UIPanel;

class BridgeExplosion : public IEffect {
public:
    static constexpr std::int32_t stateWaiting = 0;
    static constexpr std::int32_t stateAppearance = 1;
    static constexpr std::int32_t stateDebris = 2;
    static constexpr std::int32_t cloudGroup = 0;
    static constexpr std::int32_t snowGroup = 1;
    static constexpr std::int32_t plankGroup = 2;
    static constexpr std::int32_t dustGroup = 3;
    static constexpr float focalLength = 640;

    UIPanel* hud = nullptr; // not owned
    ParticleEmitter emitter; // group 0 fire clouds, 1 snow burst, 2 planks, 3 snow dust
    ParticleShader0 cloudShader;
    ParticleShader0 snowShader;
    ParticleShader0 plankShader;
    ParticleShader0 dustShader;
    Sprite maskSprite;   // the rock edge drawn over the debris
    Sprite bridgeSprite; // the intact bridge
    EnchantressInterfere interfere;
    Camera camera;
    std::int32_t state = -1;
    float timer = 0;
    float swayClock = 0; // since the zoom began
    float zoomX = 1;
    float zoomY = 1;
    float roll = 0;

    // Arms the piece unless the bridge is gone already.
    void Setup(UIPanel* panel);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void SetUpShaders();
    void Trigger();
    void Burst();
    // The zoom, jolt and easing back of the view; false once it has ended.
    bool Sway();
};
