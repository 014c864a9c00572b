#pragma once
// The title character's encounter in the canopy (0), the cave (1), the courtyard (2) and
// the throne room (3): his ghost ripples into view inside a dark vignette while the view
// zooms, turns and pans towards it and his voice plays; about 13 s later the seen flag is
// set. In the canopy it leads after 8 s into the flashback "storyscene2".
#include "Engine/ieffect.h"
#include "Engine/layermanager.h"
#include "Game/effects/distortion.h"
#include "Game/effects/viewport.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/vector.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

class UIPanel;

class VarrokZoom : public IEffect {
public:
    static constexpr std::int32_t stateIdle = -1;
    static constexpr std::int32_t stateFadeIn = 0;
    static constexpr std::int32_t stateZooming = 1;
    static constexpr std::int32_t stateDone = 2;
    static constexpr float focalLength = 800;

    UIPanel* hud = nullptr; // not owned
    Distortion ghost;
    ViewPort vignette; // the dark frame around the ghost
    LayerManager layers; // drawn in the 3-D view
    Camera camera;
    Vector3 worldPoint;
    Vector3 focusPoint; // the screen point raised by 64 pixels, at its depth
    float ghostZoom = 39;
    std::int32_t state = stateIdle;
    float timer = 0;
    float zoomClock = 0; // seconds since the zoom began
    float zoomX = 1;
    float zoomY = 1;
    float roll = 0; // radians
    WideString seenFlag;

    // Starts the encounter of the location at once.
    void Setup(std::int32_t index, const WideString& seen, UIPanel* panel);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void Fade();
    void Sway();
    void Finish();
};
