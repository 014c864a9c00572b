#pragma once
// The bonus chapter's phoenix dragon: once the death orb is released a wall of fire rises
// and coils round the dragon, which hovers in a fire-and-frost aura while eight fireballs
// orbit it. The ice crystal dropped on a fireball passing in front of the dragon freezes
// it; it flies out, bursts and ices the dragon over. With all eight burst the dragon
// shatters and drops a feather. It keeps no saved bytes: the game state is its memory.
#include "Engine/layermanager.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/path.h"
#include "Engine/sprite.h"
#include "Game/director/actioninscene.h"
#include "Game/effects/ribbon.h"
#include "Game/gameui/puzzleinfo.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

// One fireball, orbiting the dragon until the crystal hits it.
struct PhoenixDragonItem {
    static constexpr std::int32_t dormant = -1;
    static constexpr std::int32_t armed = 0;
    static constexpr std::int32_t orbiting = 2;
    static constexpr std::int32_t hit = 3;
    static constexpr std::int32_t burst = 4;
    static constexpr std::int32_t fireGroup = 0;
    static constexpr std::int32_t iceGroup = 1;
    static constexpr std::int32_t smokeGroup = 2;

    ParticleEmitter emitter;
    ParticleShader0 fireTrail;
    ParticleShader0 iceTrail;
    ParticleShader0 smoke;
    Path flightPath;
    Vector3 position{0, 0, 100000};
    float pathPosition = 0; // fraction of the flight path
    float speed = 0;        // fractions per second
    float radius = 0;       // of the orbit, world units
    std::int32_t targetState = dormant;
    float clock = 0;
};

class PhoenixDragon : public Action_InScene {
public:
    // The dragon's death sparks: streaks along their flight, facing the viewer.
    class SparkShader : public ParticleShader0 {
    public:
        void OnVertices(Particle* p, Sprite* sprite) override;
    };

    static constexpr std::int32_t stateIdle = -1;
    static constexpr std::int32_t stateWaiting = 0;
    static constexpr std::int32_t stateAppearing = 1;
    static constexpr std::int32_t stateResumed = 2;
    static constexpr std::int32_t stateFight = 3;
    static constexpr std::int32_t statePause = 4;
    static constexpr std::int32_t stateFeather = 5;
    static constexpr std::int32_t stateOver = 6;
    static constexpr std::int32_t targetCount = 8;
    static constexpr std::int32_t wallPoints = 128;
    static constexpr float focalLength = 720;
    // Effects groups.
    static constexpr std::int32_t splashGroup = 0;
    static constexpr std::int32_t glassGroup = 1;
    static constexpr std::int32_t burstGroup = 2;
    static constexpr std::int32_t sparkGroup = 3;
    static constexpr std::int32_t wallFireGroup = 4;

    Camera camera;
    PuzzleInfo info;
    Sprite body;
    Sprite ice;
    Sprite fallingFeather;
    Sprite feather;
    Ribbon wall;
    Path wallPath;
    ParticleEmitter aura; // group 0 fire, 1 frost
    ParticleEmitter effects;
    ParticleShader0 wallFireShader;
    ParticleShader0 auraFireShader;
    ParticleShader0 auraFrostShader;
    ParticleShader0 splashShader;
    ParticleShader0 glassShader;
    ParticleShader0 burstShader;
    SparkShader sparkShader;
    MemObjPoolFixed<PhoenixDragonItem> targets;
    LayerManager layers;
    Vector3 dragon; // P, world units
    std::int32_t state = stateIdle;
    float timer = 0; // the state clock
    float wallClock = 0;
    float tremorClock = 0;
    float tremorDuration = 0;
    float wallHead = 0; // the lit stretch of the wall, fractions of its path
    float wallTail = 0;
    float wallCarry = 0; // fire owed to the next frame
    float iceLevel = 0;  // 0 to 8

    PhoenixDragon();
    PhoenixDragon(const PhoenixDragon&) = delete;
    PhoenixDragon& operator=(const PhoenixDragon&) = delete;
    ~PhoenixDragon() override { layers.Clear(); }

    std::int32_t Load(const WideString& name, UIPanel* ownerPanel) override;
    void Stop() override;
    void Update(float seconds) override;
    void Render() override;
    void RenderOverlay() override;
    void HandleInput() override;
    bool CanUseItem(const HeldItem& item) override;
    std::int32_t UseItem(const HeldItem& item) override;
    bool IsBusy() override;

    void BuildScene();
    // The orbiting fireball the item at (x, y) would hit; -1 for none.
    std::int32_t PickTarget(float x, float y) const;
    // The dragon's scale: a length of k s is k pixels on screen at its depth.
    float Scale() const { return dragon.z / focalLength; }

private:
    // Particles born in a filled w x h box centred on the point.
    static void SpawnCentred(ParticleShader0& shader, const Vector3& centre, float w, float h);
    Vector3 WorldPoint(float x, float y, float depth) const;
    bool InteractionDone(std::int32_t index) const;
    bool InteractionLocked(std::int32_t index) const;
    void BuildWallPath();
    void SetUpShaders();
    void SetUpTargets();
    void StepState(float seconds);
    void LayWallFire(float seconds, float startHead);
    void ArmTargets();
    void Shatter();
    void DropFeather();
    std::int32_t StepTargets(float seconds);
    void StepTarget(PhoenixDragonItem& target, std::int32_t burstsSoFar, float seconds);
    void BurstTarget(PhoenixDragonItem& target, std::int32_t burstsSoFar);
    void FreezeTarget(PhoenixDragonItem& target);
    void SettleIce(std::int32_t bursts, float seconds);
    void RebuildWall();
    void CommitSprites(float seconds);
    void Tremble();
};
