#pragma once
// The horizontal volume slider of the options dialog: a track, a knob that follows the
// pointer while dragged, and a glow on the knob while it is hovered or dragged. Its
// value runs from 0 to 1. The owner calls Update, Layout and Render every frame.
#include "Engine/renderlayer.h"
#include "Engine/sprite.h"
#include "Strevan/Common/rect.h"

#include <cstdint>

class MouseDevice;

class UISlider : public RenderLayer {
public:
    static constexpr std::int32_t hoverCursor = 4;
    static constexpr float knobMargin = 24; // pixels of track the knob's centre never reaches

    MouseDevice* mouse;
    Sprite track; // trackCount instances
    Sprite knob;
    Sprite glow;
    std::int32_t trackCount = 0;
    std::int32_t trackStep = 8;
    float trackLength = 0; // the track image's unscaled width
    float x = 0;           // the track's left end, vertically centred
    float y = 0;
    float alpha = 0;
    float value = 0;
    Rect hitRect;
    bool horizontal = true;
    bool hover = false;
    bool dragging = false;

    UISlider();

    // A track of the length from (x, y), the hit rectangle that thick around it.
    void Setup(float atX, float atY, float length, float thickness, float startValue);
    // The input step of the frame.
    void Update();
    // Places and fades the sprites.
    void Layout();
    void Render() override;

    void SetValue(float newValue) { value = newValue; }
    float GetValue() const { return value; }
    bool IsDragging() const { return dragging; }
    // Held within 0..1.
    void SetAlpha(float newAlpha);
};
