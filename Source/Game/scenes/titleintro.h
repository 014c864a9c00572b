#pragma once
// The title screen's moving background: a camera flies for 8 seconds along the keys of
// "title.cinematic" through two picture panels, a light beam, large drifting flakes and
// the rippling logo, over a backdrop that zooms out, with the title snow in front. Once
// the flight is over (phase 2) the camera rests on the last key and the rest goes on.
#include "Engine/bspline.h"
#include "Engine/ieffect.h"
#include "Engine/layermanager.h"
#include "Engine/sprite.h"
#include "Game/ambient/snowtitle.h"
#include "Game/effects/distortion.h"
#include "Game/effects/lightbeam.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class KeyboardDevice;
class MouseDevice;

// One record of "title.cinematic": nine little-endian floats.
struct CameraKey {
    float px, py, pz; // camera position
    float ax, ay, az; // radians: about the own x axis, the vertical axis, the own z axis
    float unused0, unused1;
    float focalLength; // 640 shows the panels at their picture size
};

// A picture at a depth of the world.
struct TitlePanel {
    Sprite sprite;
    float x = 0, y = 0, z = 0; // world position of its centre
};

// A large flake that drifts away from the camera; free once its age reaches its lifetime.
struct TitleFlake {
    Sprite sprite;
    Vector3 position; // world
    Vector3 velocity; // world units per second
    float rotation = 0; // radians, in the screen plane
    float spin = 0;     // radians per second
    float rotationX = 0;
    float flutterFrequency = 0; // radians per second
    float flutterPhase = 0;     // radians
    float flutterAmplitude = 0; // world units
    float age = 0;              // seconds; negative before the flake starts
    float lifetime = 0;
    float alpha = 0;
    float scale = 0;
    float scaleGrowth = 0; // per second
    std::uint32_t colour = 0xFFFFFFFF;
};

class TitleIntro : public IEffect {
public:
    static constexpr std::int32_t keyBytes = 36;
    static constexpr std::int32_t flakeCount = 400;
    static constexpr float flightSeconds = 8;
    static constexpr std::int32_t phaseStopped = -1;
    static constexpr std::int32_t phaseArmed = 0;
    static constexpr std::int32_t phaseFlying = 1;
    static constexpr std::int32_t phaseDone = 2;

    MemObjPoolFixed<CameraKey> keys;
    MouseDevice* mouse;
    KeyboardDevice* keyboard;
    LayerManager layers; // panels, flakes, beam and logo
    MemObjPoolFixed<TitlePanel> panels;
    MemObjPoolFixed<TitleFlake> flakes;
    Sprite backdrop; // drawn first, outside the layers
    Snow_Title snow;
    LightBeam beam;
    Distortion logo;
    Camera camera;
    BSpline positionPath;
    BSpline anglePath;
    BSpline lensPath; // the keys' last three floats; only the focal length is used
    std::int32_t phase = phaseStopped;
    float timer = 0; // seconds in the phase
    float spawnAccumulator = 0; // flakes still owed
    float logoProgress = 0;     // 0..1
    bool fromIntro = false;

    TitleIntro();
    TitleIntro(const TitleIntro&) = delete;
    TitleIntro& operator=(const TitleIntro&) = delete;
    ~TitleIntro() override;

    // Builds everything and arms the flight; from elsewhere than the intro the first
    // update jumps to the last key.
    void Setup(bool cameFromIntro);

    void Render() override;
    bool IsActive() override { return phase >= 0; }
    void Update(float seconds) override;
    void Stop() override;

    // The camera of a key: placed at its position, turned about its own x axis, its own z
    // axis, then the vertical axis.
    static Camera MakeCamera(const CameraKey& key);
    // Reads the keys of "title.cinematic" into the pool; a missing file leaves it empty.
    void LoadKeys();
    // Spawns the flakes owed for h seconds (four a second), then moves every flake.
    void StepSnow(float h);

private:
    void AddPanels();
    void AddFlakes();
    void StartFlight();
    void Fly();
    void DrawFlake(TitleFlake& flake);
    void SpawnFlake(TitleFlake& flake, const Camera& spawnCamera);
    void PlaceBeam(float seconds);
    void PlaceLogo(float seconds);
    // The world point drawn at the screen point (sx, sy) at depth z with that focal length.
    static Vector3 ScreenPointAtDepth(float sx, float sy, float z, float focalLength);
    // A world point in the camera's space.
    Vector3 ToCamera(Vector3 p) const;
};
