#pragma once
// A button of up to four state images (normal, over, down, disabled) over a hit
// rectangle: it tracks hover and presses, asks for the hover cursor, plays its hover and
// click sounds and fades the image of its state in. Only what the zoom window uses.
#include "Engine/renderlayer.h"
#include "Engine/sprite.h"
#include "Strevan/Common/narrowstring.h"
#include "Strevan/Common/rect.h"

#include <cstdint>

class ITexture;
class MouseDevice;

class ButtonView : public RenderLayer {
public:
    static constexpr std::int32_t elementCount = 4;
    static constexpr std::int32_t stateNormal = 0;
    static constexpr std::int32_t stateOver = 1;
    static constexpr std::int32_t stateDown = 2;
    static constexpr std::int32_t stateDisabled = 3;
    static constexpr float fadeRate = 12; // alpha per second
    static constexpr std::int32_t hoverCursor = 4;

    struct Element {
        Sprite sprite;
        bool hasImage = false;
        float offsetX = 0;
        float offsetY = 0;
    };

    MouseDevice* mouse;
    Element elements[elementCount];
    Rect rect;
    float offsetX = 0;
    float offsetY = 0;
    float alpha = 1;
    std::int32_t state = stateNormal;
    bool enabled = true;
    bool hover = false;
    bool held = false;
    bool clicked = false;
    NarrowString hoverSound{"sfx.mouseover"};
    NarrowString clickSound{"sfx.mouseclick"};

    ButtonView();

    void Render() override;
    // Alpha 1, state normal, enabled; the images above the normal one hidden.
    virtual void Reset();
    // The input step of the frame.
    virtual void Update();
    // Fades and places the images.
    virtual void Layout(float seconds);

    bool IsClicked() const { return clicked; }
    bool IsHover() const { return hover; }
    void SetAlpha(float newAlpha) { alpha = newAlpha; }
    // The hit rectangle becomes (0, 0, width, height) while it is still empty.
    void SetElementImageRect(std::int32_t element, ITexture* image, std::int32_t x, std::int32_t y,
                             std::int32_t width, std::int32_t height, std::int32_t blendPreset);
    void SetElementOffset(std::int32_t element, float x, float y);
    void SetRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    // Moves the hit rectangle and the images.
    void SetOffset(float x, float y);
    void SetEnabled(bool on);
    void SetHoverSound(const char* name) { hoverSound.Assign(name); }
    void SetClickSound(const char* name) { clickSound.Assign(name); }
};
