#pragma once
// A registered canvas without a device whose 1280 x 768 display shows the virtual screen
// whole, and the frame loop's view and projection for it: with both, ScreenToWorld maps
// pointer positions onto the canvas one to one.
#include "Engine/Win32/gameprocess.h"
#include "Strevan/Graphics/displaysettings.h"
#include "Strevan/Graphics/shadermanager.h"
#include "support/fakecanvas.h"

class DisplayCanvas : public FakeCanvas {
public:
    DisplaySettings settings;

    DisplayCanvas()
    {
        settings.width = 1280;
        settings.height = 768;
    }
    const DisplaySettings* GetCurrentSettings() const override { return &settings; }
};

inline void SetFrameTransforms(ShaderManager& shader)
{
    const ScreenTransforms screen = GameProcess::MakeScreenTransforms(1280, 768, 768, 1280, 768);
    shader.SetTransform(0, screen.view, false);
    shader.SetTransform(1, screen.projection, false);
}
