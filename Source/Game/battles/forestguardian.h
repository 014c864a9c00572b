#pragma once
// The bonus chapter's forest guardian: a winged demon over the guardian clearing. Before
// the moonstone is set every fresh click in the play area makes it strike at the viewer;
// the five moon shards show on the ground as their flags are set. Once the moonstone sits
// in its eye and all five shards are placed, the shards rise, bolt into the stone and the
// guardian explodes, setting "GuardianDefeated". The game state is its only memory.
#include "Engine/layermanager.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/battles/demonwing.h"
#include "Game/battles/guardianexplosion.h"
#include "Game/effects/lightning.h"
#include "Game/setpieces/ambientsetpiece.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class MouseDevice;

// One moon shard on the ground.
struct ForestGuardianItem {
    static constexpr std::int32_t notPlaced = -1;
    static constexpr std::int32_t placed = 0;
    static constexpr std::int32_t rising = 1;
    static constexpr std::int32_t raised = 2;
    static constexpr std::int32_t gone = 3;

    Sprite sprite;
    Lightning bolt; // into the moonstone once raised
    Vector3 home;
    Vector3 raisedPosition;
    std::int32_t shardState = notPlaced;
    float clock = 0;
};

class ForestGuardian : public AmbientSetPiece {
public:
    static constexpr std::int32_t stateGuarding = 0;
    static constexpr std::int32_t stateStoneSet = 1;
    static constexpr std::int32_t stateShardsRising = 2;
    static constexpr std::int32_t stateDefeated = 3;
    static constexpr std::int32_t shardCount = 5;
    static constexpr float focalLength = 640;
    static constexpr float farPlane = 200000;
    static constexpr float playAreaBottom = 624; // clicks at or below it are the panel's
    static constexpr float nearestAim = 200;     // pixels from the stone

    GuardianExplosion explosion;
    MouseDevice* mouse = nullptr;
    Camera camera;
    DemonWing wings[2]; // left, right
    Sprite demon;
    Sprite moonstoneA;
    Sprite moonstoneB; // the next frame, fading in over A
    Lightning strikeBolt;
    Lightning eyeBolt;
    ParticleEmitter flashes;
    ParticleShader0 flashShader;
    MemObjPoolFixed<ForestGuardianItem> shards;
    LayerManager layers;
    float shakeClock = 0;
    float shakeDuration = 0;
    float moonstoneClock = 0;
    float eyeBoltCountdown = 0;

    ForestGuardian();
    ForestGuardian(const ForestGuardian&) = delete;
    ForestGuardian& operator=(const ForestGuardian&) = delete;
    ~ForestGuardian() override { layers.Clear(); }

    // Builds the fight for the game state as it stands; idle once "GuardianDefeated" is set.
    void Setup();
    // The strike at a fresh click in the play area, while guarding.
    void Attack();
    // Where a strike at the cursor aims: pushed out along the line from the stone to at
    // least 200 pixels from it.
    static Vector2 AimPoint(const Vector2& stone, Vector2 cursor);
    // The moonstone's place on the screen.
    Vector2 StoneOnScreen() const;

    void Render() override;
    void Update(float seconds) override;

private:
    Vector3 WorldPoint(float x, float y, float depth) const;
    Vector3 ScreenPoint(Vector3 world) const;
    void SetUpShards(std::int32_t& placedCount);
    std::int32_t UpdateShards(float seconds);
    void BoltIntoStone(ForestGuardianItem& shard, const Vector3& from);
    void Explode();
    void FireEyeBolt();
    void TurnMoonstone(float seconds);
    void Tremble();
};
