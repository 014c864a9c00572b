#pragma once
// Falling snow seen in perspective: flakes are born in emitter boxes inside a world
// volume, drift and flutter in fixed steps, are brought into the camera's space, culled
// against the screen, faded and drawn as tumbling instances of one sprite cut from a
// flake atlas. Each place fixes its camera, volume, emitter and flakes in a subclass.
#include "Engine/ieffect.h"
#include "Engine/sprite.h"
#include "Game/effects/fluidgrid.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

struct SnowEmitter {
    Vector3 origin;
    Vector3 size;
    float clock; // seconds since Setup
    float minRate;
    float maxRate;
    float period;      // of the rate's swing
    float accumulator; // flakes owed
};

struct SnowFlake {
    Vector3 position; // world units
    Vector3 drift;    // per second
    float life;
    float age; // negative while waiting for its birth within the frame that spawned it
    float spin; // radians in the sprite plane, also the flutter's phase
    float spinRate;
    float flutterRate;
    float alpha;
    float size; // 1 is one atlas cell at the focal depth
    std::int32_t cell;
    std::uint32_t colour;
    bool alive;
};

// What one place sets up.
struct SnowPlace {
    Vector3 cameraPosition;
    bool turnAboutX; // else about Y
    float cameraAngle;
    float focalLength;
    Vector3 volume; // width, height, depth
    Vector3 emitterOrigin;
    Vector3 emitterSize;
    float minRate;
    float maxRate;
    float flutterFactor;
};

// How one place's flakes are born: life, drift (x always -1000..1000) and size.
struct SnowLook {
    float life;
    float minDriftY, maxDriftY; // equal: no random draw
    float driftZ;               // at the top of the box; 10000 more towards the viewer at its bottom
    float minSize, maxSize;
    float alpha;
};

class SnowEffect : public IEffect {
public:
    static constexpr std::int32_t flakeCount = 3000;
    static constexpr std::int32_t lowDetailCap = 200;
    static constexpr float flakeStep = 0.0125f;
    static constexpr float prewarmStep = 1.0f / 15;
    static constexpr float prewarmSeconds = 8;
    static constexpr float ratePeriod = 10;
    static constexpr std::int32_t gridCells = 10;

    std::int32_t state = -1; // -1 idle, 0 set up, 1 running
    Camera camera;
    float physicsTime = 0; // not yet used by whole flake steps
    float flutterFactor = 0;
    FluidGrid grid;
    Vector3 volumeOrigin;
    Vector3 volumeSize;
    Vector3 gridScale; // cells per world unit
    float viewX = 0, viewY = 0, viewWidth = 0, viewHeight = 0;
    MemObjPoolFixed<SnowEmitter> emitters;
    MemObjPoolFixed<SnowFlake> flakes; // records never move
    Sprite flakeSprite;
    std::int32_t drawnCount = 0;

    void Render() override { RenderFlakes(); }
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override { state = -1; }

    void StepEmitters(float dt);
    void SpawnFromEmitter(SnowEmitter& emitter, float delay);
    void StepFlake(SnowFlake& flake, float h);
    void BuildInstances();
    void RenderFlakes();

protected:
    // Fills the new flake's place, drift, looks and life.
    virtual void SpawnFlake(SnowEmitter& emitter, SnowFlake& flake) = 0;

    void AllocateFlakes(std::int32_t count);
    // AllocateFlakes, then the camera, volume, grid and emitter of the place; state 0.
    void SetupPlace(const SnowPlace& place);
    // Places the flake in the emitter's box, spins it, picks its atlas cell and gives it
    // the look; the caller then colours it.
    void PlaceFlake(const SnowEmitter& emitter, SnowFlake& flake, const SnowLook& look);
    std::int32_t CountAlive() const;
};
