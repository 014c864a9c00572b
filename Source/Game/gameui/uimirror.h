#pragma once
// The hint mirror at the lower left of the panel: whole and glowing while a hint is
// ready, shattered when one is used, its shards coming back one by one while the hint
// recharges. A lock covers it while a close-up is open; in a search it can show the
// hovered clue's object.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/effects/sparks.h"
#include "Game/gameui/panelgears.h"
#include "Strevan/Common/memobjpoolfixed.h"

#include <cstdint>

class ITexture;
class MouseDevice;

struct MirrorShard {
    Sprite sprite;
    float x = 0;
    float y = 0;
};

class UIMirror : public IEffect {
public:
    static constexpr float centerX = 197;
    static constexpr float centerY = 691;

    MouseDevice* mouse = nullptr;
    Sprite frame;
    Sprite glass;
    Sprite glintA;
    Sprite glintB;
    Sprite front;
    Sprite backing;
    Sprite picture;
    Sprite lock;
    MemObjPoolFixed<MirrorShard> shards;
    PanelGears gears;
    ParticleEmitter glow;
    ParticleShader0 glowShader;
    ParticleEmitter shatter;
    ParticleShader0 shatterShaders[2];
    MemObjPoolFixed<Sparks> sparks;
    std::int32_t state = -1; // -1 off, 0 on
    float pulseClock = 0;
    float wobbleClock = 0;
    float sparkCountdown = 0;
    float calmFade = 0;
    float hoverFade = 0;
    float frameAngle = 0;
    float activity = 0;
    std::int32_t hover = -1;   // 0 on the glass
    std::int32_t pressed = -1; // 0 while a press that began on the glass is held
    std::int32_t hintsUsed = 0;
    bool ready = false;
    bool clicked = false;
    bool pictureRequested = false;
    float pictureAlpha = 0;

    UIMirror();
    UIMirror(const UIMirror&) = delete;
    UIMirror& operator=(const UIMirror&) = delete;
    ~UIMirror() override;

    void Setup();
    void HandleInput();
    // Shows the picture for this frame only; the panel asks again every frame.
    void ShowPicture(ITexture* texture, float x, float y, float width, float height);

    bool IsHovered() const { return hover == 0; }
    bool IsPressed() const { return pressed == 0; }
    bool WasClicked() const { return clicked; }

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void SetUpArt();
    void SetUpShards();
    void SetUpSparks();
    void SetUpGlow();
    void SetUpShatter();
    void Shatter();
    void ShowReady(float seconds);
    void ShowRecharging(float seconds);
    void BurstSparks();
    // Places the shards for the recharge; with chime, a shard coming into view plays its sound.
    void PlaceShards(bool chime);
    void TurnFrame(float seconds);
    void FadeLock(float seconds);
    void FadePicture(float seconds);
};
