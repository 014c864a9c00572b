#pragma once
// The soul-shard release of the canopy (0), the cave (1), the courtyard (2) and the throne
// room (3): once the shard flag is set a soul shard shows, lightning strikes down from it
// while chunks of the ghost, clouds and snow whirl around it and the view shakes; then
// everything bursts outwards, the freed (and at the throne the released) flag is set, the
// ghost rises and fades and the voice thanks the player.
#include "Engine/ieffect.h"
#include "Engine/layermanager.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/effects/distortion.h"
#include "Game/effects/effectlist.h"
#include "Game/effects/lightning.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

class UIPanel;

// A whirling piece: a ghost chunk, a cloud or a snow flake.
struct VarrokExplodeItem : Sprite {
    static constexpr std::int32_t waiting = -1;
    static constexpr std::int32_t whirling = 0;
    static constexpr std::int32_t flyingOut = 1;

    Vector3 start; // the orbit centre's x and z, the piece's own y
    Vector3 velocity;
    float drag = 0;
    float orbitRadius = 0;
    float shrinkRate = 0;
    float orbitAngle = 0;   // radians
    float angularSpeed = 0; // radians per second
    float maxAlpha = 0;
    float clock = 0;
    std::int32_t itemState = waiting;
};

class VarrokExplode : public IEffect {
public:
    static constexpr std::int32_t stateIdle = -1;
    static constexpr std::int32_t stateShowing = 0;
    static constexpr std::int32_t stateShaking = 1;
    static constexpr std::int32_t stateBurst = 2;
    static constexpr std::int32_t stateRising = 3;
    static constexpr std::int32_t stateWaiting = 10;
    static constexpr std::int32_t boltCount = 16;
    static constexpr std::int32_t chunkCount = 16;
    static constexpr std::int32_t cloudCount = 20;
    static constexpr std::int32_t snowCount = 10;
    static constexpr std::int32_t itemCount = chunkCount + cloudCount + snowCount;
    static constexpr float focalLength = 800;

    UIPanel* hud = nullptr; // not owned
    ParticleEmitter emitter; // group 0 shard glow, 1 fire burst, 2 lightning orbs, 3 fog
    ParticleShader0 burstShader;
    ParticleShader0 orbShader;
    ParticleShader0 glowShader;
    ParticleShader0 fogShader;
    MemObjPoolFixed<VarrokExplodeItem> items;
    EffectList<Lightning> bolts;
    Sprite shardSprite;
    Distortion ghost;
    LayerManager layers; // everything drawn in the 3-D view
    Camera camera;
    Vector3 shardPosition;
    WideString shardFlag;
    WideString freedFlag;
    WideString releasedFlag; // may be empty
    std::int32_t state = stateIdle;
    float timer = 0;
    float boltCarry = 0; // bolts owed to the next frame
    float boltRate = 2.5f; // per second
    float itemScale = 45;
    float shardScale = 37.5f;
    float boltDrop = 0; // how far below the shard the bolts end
    float zoomX = 1;
    float zoomY = 1;
    float roll = 0;

    // Arms the release; only stops when the freed flag is already set.
    void Setup(UIPanel* panel, std::int32_t index, const WideString& shard, const WideString& freed,
               const WideString& released);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void SetUpShard();
    void SetUpItems(std::int32_t index, const Vector3& area, float areaScale);
    void SetUpShaders(float shardDepthScale);
    void Begin();
    void ShowShard();
    void Shake(float seconds);
    void Burst();
    void ReturnView();
    void Rise();
    void MakeBolts(float seconds);
    void MoveItems(float seconds);
};
