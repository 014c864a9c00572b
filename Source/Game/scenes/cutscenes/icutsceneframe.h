#pragma once
// One panel of a story cutscene: a time window on the story clock, the panel's sprites
// and the layer lists that hold what it draws (flat behind, in depth, flat in front),
// and a frame camera that zooms, pans, rolls and shakes the panel as a whole and shows
// the depth layers in perspective. A loaded frame is drawn from its Load on, before its
// start too: its sprites' alphas keep it hidden until then.
#include "Engine/ieffect.h"
#include "Engine/layermanager.h"
#include "Game/scenes/cutscenes/framesprite.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

// Where the frame camera puts the picture: the screen projection's offset and scale.
struct FrameScreen {
    float offsetX;
    float offsetY;
    float scaleX;
    float scaleY;
};

class ICutsceneFrame : public IEffect {
public:
    static constexpr float defaultFocalLength = 720;
    static constexpr float farPlane = 200000;

    std::int32_t state = -1; // -1 stopped or not loaded, 0 waiting for its start, 1 running
    float timer = 0;         // seconds since activation; a frame may start it negative
    float time = 0;          // the story clock
    float start = 0;
    float end = 0;
    float shakeElapsed = 0; // shaking acts while 0 < elapsed < duration
    float shakeDuration = 0;
    float shakeStrength = 0;
    float zoomWeight = 0; // 0..1
    float zoom = 1;
    float roll = 0; // radians about the screen centre
    Vector3 zoomCentre; // virtual pixels; z unused
    Camera camera;      // row 4 of its view is the camera position
    LayerManager backLayers;
    LayerManager depthLayers;
    LayerManager frontLayers;
    MemObjPoolFixed<FrameSprite> sprites;

    ~ICutsceneFrame() override = default;

    // Nothing unless loaded or running and visible; leaves the view transform and the
    // screen projection as it found them.
    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Stop() override;
    // Resets the window, the clock, the camera and the zoom, destroys the sprites and
    // empties the layer lists; each frame builds its panel after it.
    virtual void Load(float newStart, float newEnd);
    virtual void SetTime(float clock) { time = clock; }

    // Writes every sprite's transform and alphas into it and commits it.
    void CommitSprites();

    // The world point that the camera, as it stands, shows at screen point (x, y) at that
    // depth; returns the scale there (depth / focal length).
    float Unproject(float x, float y, float depth, Vector3& out) const;

    // The squared fade of a running shake, 0 when it does not act.
    float ShakeWeight() const;
    // The zoom, pan and shake of the picture at the story clock.
    FrameScreen ScreenPlacement() const;

protected:
    static float ScreenWidth();
    static float ScreenHeight();
    // The panel's progress, clamped to 0..1; a panel without length is done at its start.
    float Progress() const;
    // Seconds since the panel's start; negative before it.
    float LocalTime() const { return time - start; }
    // The end of every frame's Load: waiting for its start.
    void MarkLoaded();
    bool StartReached() const { return state == 0 && start <= time; }
    // Running from now.
    void Activate();
    // The same, with the camera's zoom on that centre.
    void Activate(float newZoom, float centreX, float centreY);
    void StopAfterEnd();
    // While running, past the activating update: the camera eases towards that zoom on
    // that centre over the panel.
    void EaseZoomWhileRunning(float progress, float newZoom, float centreX, float centreY);
    // The fourth row of the camera's view.
    Vector3 CameraPosition() const { return {camera.view.m41, camera.view.m42, camera.view.m43}; }
    void SetCameraPosition(const Vector3& position);
    // Zoom weight 1 - p while the camera moves forward by p x distance and its focal
    // length shortens from 800 to 600.
    void Dolly(float progress, float distance);
    // A steady shake of that strength: elapsed held at 0.01 of a one-second duration.
    void Shake(float strength);
    // Pass-0 alpha of the first count sprites.
    void SetSpriteAlphas(float alpha, std::int32_t count);

    // A sprite of the whole picture drawn with that preset, in those layers.
    FrameSprite& AddSprite(const char* image, std::int32_t preset, LayerManager& layers, float depth);
    // The same in the depth layers at screen point (x, y) and that distance, its scale the
    // one there.
    FrameSprite& AddSpriteInDepth(const char* image, std::int32_t preset, float x, float y, float distance,
                                  float depth);
};
