#pragma once
// The fog over a forest location: 120 large clouds drifting in a tilted 3-D view. Every
// brazier whose interaction is complete burns and keeps the fog thin around itself, and
// while the player holds "inv_fogflame" the fog clears under the pointer. Once the
// action scene is complete the clouds are no longer renewed and fade away. A Load
// builds the fog anew and runs it 8 s ahead.
#include "Engine/layermanager.h"
#include "Engine/sprite.h"
#include "Engine/spritelayer.h"
#include "Game/ambient/brazierflame.h"
#include "Game/director/actioninscene.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

// A plain record: the pool adds it zero-filled.
struct FogCloud {
    Vector3 position;
    Vector3 velocity; // per second
    float rotation;
    float spin; // radians per second
    float scaleX;
    float scaleY;
    float alpha;
    std::int32_t frame;
    float time;     // negative while the cloud waits
    float lifetime; // -1: gone for good
    std::uint32_t topColour;
    std::uint32_t bottomColour;
    bool mirrored;
};

// Where the fog thins: a point on the screen, within reach x a cloud's squared screen size.
struct FogClearZone {
    Vector3 position;
    float reach;
    bool lit;
};

class ForestFog : public Action_InScene {
public:
    static constexpr std::int32_t stateStopped = -1;
    static constexpr std::int32_t stateFoggy = 0;
    static constexpr std::int32_t stateClearing = 1;
    static constexpr std::int32_t cloudCount = 120;
    static constexpr std::int32_t brazierCount = 5;
    static constexpr std::int32_t zoneCount = brazierCount + 1; // the pointer's last
    static constexpr float preRunSeconds = 8;

    MemObjPoolFixed<FogCloud> clouds;
    MemObjPoolFixed<SpriteLayer> cloudLayers; // one per cloud
    MemObjPoolFixed<FogClearZone> clearZones;
    MemObjPoolFixed<BrazierFlame> flames; // one per brazier
    Camera camera;
    Sprite cloudSprite; // an instance per shown cloud
    LayerManager fogLayers;
    FogClearZone* pointerZone = nullptr;
    std::int32_t state = stateStopped;

    ForestFog();
    ~ForestFog() override;

    std::int32_t Load(const WideString& name, UIPanel* ownerPanel) override;
    void Update(float seconds) override;
    void Render() override;
    void RenderHighlights() override {}
    void Stop() override;

    // A new random place, drift, look and life.
    void SpawnCloud(FogCloud& cloud);
    // Ages, moves, renews and fades the clouds.
    void StepClouds(float seconds);

private:
    static constexpr float focalLength = 1000;

    void SetUpCamera();
    void AddClouds(std::int32_t count);
    void AddBraziers();
    // The cover the lit zones leave over the cloud seen at v from the camera.
    float ZoneCover(const FogCloud& cloud, const Vector3& v) const;
    void LayOutClouds();
    // The last zone follows the pointer, lit while "inv_fogflame" is carried.
    void FollowPointer();
};
