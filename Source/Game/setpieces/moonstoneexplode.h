#pragma once
// The bonus guardian's clearing: once "GuardianDefeated" is set, the guardian's moonstone
// drifts down, bursts into a ring of glass shards and a flurry of snowflakes and leaves an
// ice crystal hovering in the shards' orbit ("IceCrystalAvailable"). When the crystal is
// taken ("IceCrystalAcquired") it fades and the shards fall and vanish. Everything is
// seen in a 3-D view of its own.
#include "Engine/layermanager.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/setpieces/ambientsetpiece.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

// One glass shard: orbiting, point is its offset from the stone; falling, its position.
struct MoonstoneExplodeItem {
    Sprite shard;
    Vector3 point;
    Vector3 velocity;
    float orbitRadius = 0;
    float orbitAngle = 0;
    float spinSpeed = 0;
    float clock = 0;
};

class MoonstoneExplode : public AmbientSetPiece {
public:
    static constexpr std::int32_t stateWaiting = 0;
    static constexpr std::int32_t stateDescending = 1;
    static constexpr std::int32_t stateHovering = 2;
    static constexpr std::int32_t stateFalling = 3;
    static constexpr std::int32_t snowGroup = 0;
    static constexpr std::int32_t snowflakeGroup = 1;
    static constexpr std::int32_t shardCount = 32;
    static constexpr float focalLength = 700;

    ParticleEmitter emitter;
    ParticleShader0 snowShader;
    ParticleShader0 snowflakeShader;
    MemObjPoolFixed<MoonstoneExplodeItem> shards;
    LayerManager layers; // everything the piece draws
    Sprite moonstone;
    Sprite crystal;
    Vector3 position;
    Vector3 start; // P1, where the stone hangs
    Vector3 end;   // P2, where it bursts
    Camera camera;
    float scale = 0; // world units per screen pixel where the stone hangs
    float runClock = 0;
    float ramp = 0; // the orbit's growth, 0 to 1

    void Setup();

    void Render() override;
    void Update(float seconds) override;

private:
    void SetUpShards();
    void SetUpSnow();
    void SetUpSnowflakes();
    void Burst();
    void LetShardsFall();
    void MoveShards(float seconds);
};
