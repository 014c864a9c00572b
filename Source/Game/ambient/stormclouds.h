#pragma once
// A slowly turning ring of storm clouds around a centre with lightning bursts: flashes
// light up the nearby clouds, pooled bolts strike down through them and thunder follows.
// Clouds and bolts are drawn through a layer manager of their own, so that bolts sort
// between the clouds by depth.
#include "Engine/ieffect.h"
#include "Engine/layermanager.h"
#include "Engine/sprite.h"
#include "Engine/spritelayer.h"
#include "Game/effects/effectlist.h"
#include "Game/effects/lightning.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/memobjlist.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

struct StormCloud {
    Vector3 world; // recomputed every frame
    Vector3 base;  // from the centre, before the ring's turn
    float tilt;
    float spin;
    float spinRate;
    float age;
    float life;
    float alpha;
    float light; // 0..1
    float scale;
    float growth;
    std::int32_t frame;
    bool flip;
};

struct StormFlash {
    Vector3 position; // world
    std::int32_t state; // -1 idle, 0 brightening, 1 dimming
    float hold;
    float intensity;
    float brightness; // negative while the flash waits
    std::int32_t flickersLeft;
};

class StormClouds : public IEffect {
public:
    static constexpr std::int32_t cloudItemCount = 300;
    static constexpr std::int32_t boltCount = 8;
    static constexpr std::int32_t flashCount = 4;
    static constexpr float cloudsPerSecond = 12;
    static constexpr float prewarmStep = 0.15f;

    std::int32_t state = -1; // -1 idle, 0 running
    Camera camera;
    Vector3 centre; // world
    float clock = 0;
    float layerAngle = 0; // of the ring about Y
    float cloudRate = cloudsPerSecond;
    float accumulator = 0;
    float nextBurst = 0; // seconds
    std::uint32_t colourA = 0; // the clouds' upper edges
    std::uint32_t colourB = 0; // their lower edges
    float thunderVolume = 0;   // written by the owner
    std::int32_t lastThunder = 0;
    MemObjList<StormCloud> clouds; // far to near
    MemObjPoolFixed<StormFlash> flashes;
    Sprite cloudSprite;
    LayerManager layers;
    MemObjPoolFixed<SpriteLayer> cloudItems; // one per drawn cloud
    EffectList<Lightning> bolts;

    // The point is the storm's centre as screen x, screen y and depth of the camera.
    void Setup(const Camera& newCamera, const Vector3& point, std::uint32_t newColourA, std::uint32_t newColourB);
    void SpawnCloud();
    // A bolt striking up from the point after the delay, with its thunder.
    void Flash(const Vector3& position, float delay);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    // Empties the clouds and the flash pool.
    void Stop() override;

private:
    void SpawnOwed(float seconds);
    void StartBurst();
    void StepFlashes(float seconds);
    // The brightness of the flashes at a point.
    float LightAt(const Vector3& point) const;
    void DrawCloud(StormCloud& cloud, float fade, std::int32_t n);
    Vector3 TurnedAboutCentre(const Vector3& base) const;
};
