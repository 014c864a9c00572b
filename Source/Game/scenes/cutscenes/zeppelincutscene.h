#pragma once
// The zeppelin's flight home: for sixteen seconds the camera climbs along a straight path
// over a sea of clouds while the zeppelin swings in front of it and a mountain stands on
// the horizon. Two lines of "VO_ZeppelinReturn" play; the flight ends (IsEnding) after
// fourteen seconds and holds its last view until the scene changes. Input is blocked
// throughout, so it cannot be skipped.
#include "Engine/layermanager.h"
#include "Engine/path.h"
#include "Engine/sprite.h"
#include "Engine/spritelayer.h"
#include "Game/scenes/cutscenes/icutscene.h"
#include "Game/setpieces/driftingcloud.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class ZeppelinCutscene : public ICutscene {
public:
    static constexpr std::int32_t cloudCount = 150;
    static constexpr std::int32_t pathPointCount = 128;
    static constexpr float focalLength = 720;
    static constexpr float farPlane = 800000;
    static constexpr float flightSeconds = 16;
    static constexpr float secondLineSeconds = 12;
    static constexpr float endingSeconds = 14;
    static constexpr float mountainDistance = 260000;
    static constexpr std::uint32_t cloudTint = 0xFF53677D;
    static constexpr std::uint32_t cloudShadow = 0x090D11; // the lower corners

    MemObjPoolFixed<DriftingCloud> clouds;
    MemObjPoolFixed<SpriteLayer> cloudLayers; // one per cloud, drawing its instance of cloudSprite
    Camera camera; // identity orientation; row 4 of its view is its position
    Sprite mountain;
    Sprite zeppelin;
    Sprite cloudSprite;
    LayerManager layers;
    std::int32_t state = -1; // -1 stopped, 0 flying
    float timer = 0;
    float clock = 0; // runs with the timer; drives the zeppelin's bob
    bool secondLinePlayed = false;
    bool finished = false;
    Path flightPath;
    Vector3 basePoint; // the zeppelin's place on the screen at the focal distance
    Vector3 swing;     // the zeppelin's offset from it, following the camera

    ZeppelinCutscene() = default;
    ZeppelinCutscene(const ZeppelinCutscene&) = delete;
    ZeppelinCutscene& operator=(const ZeppelinCutscene&) = delete;
    ~ZeppelinCutscene() override = default;

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
    void HandleInput() override {}
    bool IsEnding() override { return finished; }

    void Start();
    // A new place, size, drift, picture and life for the cloud; its age -2 to 0.
    void PlaceCloud(DriftingCloud& cloud) const;

private:
    void SetupMountain();
    void SetupZeppelin();
    void SetupClouds();
    void Fly();
};
