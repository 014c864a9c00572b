#pragma once
// A push button of up to four state images stacked on each other (normal, over, down,
// disabled) and a text per state over a hit rectangle: it fades the image of its state
// in and the ones above it out, requests the hover cursor, plays a hover and a click
// sound, and reports a click in the frame the left button is released over it after a
// press on it. The owner calls Update, Layout and Render every frame.
#include "Engine/renderlayer.h"
#include "Engine/sprite.h"
#include "Engine/textbox8.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/narrowstring.h"
#include "Strevan/Common/rect.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class Font;
class ITexture;
class MouseDevice;

// One state frame of a button: its image and its text.
struct ButtonViewElement {
    Sprite sprite;                // drawn only when it has an image
    TextBox8 text;                // drawn only for the current state
    std::int32_t textOffsetX = 0; // the text's layout rectangle, from the hit rectangle
    std::int32_t textOffsetY = 0;
    Vector2 spriteOffset;         // from the button offset
    float alphaFactor;            // of the button alpha, for the text

    explicit ButtonViewElement(float factor);
    bool HasImage() const { return sprite.image.texture != nullptr; }
};

class ButtonView : public RenderLayer {
public:
    static constexpr std::int32_t elementCount = 4;
    static constexpr std::int32_t stateNormal = 0;
    static constexpr std::int32_t stateOver = 1;
    static constexpr std::int32_t stateDown = 2;
    static constexpr std::int32_t stateDisabled = 3;
    static constexpr float fadeRate = 12; // alpha per second
    static constexpr std::int32_t hoverCursor = 4;
    static constexpr float hoverSoundRecent = 0.1f; // seconds a playing hover sound counts as new

    MouseDevice* mouse;
    MemObjPoolFixed<ButtonViewElement> elements;
    Rect rect;
    // Copies: a caller's temporary name would not outlive the button.
    NarrowString hoverSound{"sfx.buttonover"};
    NarrowString clickSound{"sfx.buttonclick"};
    float alpha = 1;
    std::int32_t state = stateNormal;
    Vector2 offset;
    bool hover = false;
    bool held = false;
    bool enabled = true;
    bool clicked = false;
    bool selected = false; // for owners that use buttons as radio or check boxes

    ButtonView();
    ButtonView(const ButtonView&) = delete;
    ButtonView& operator=(const ButtonView&) = delete;

    void Render() override;
    // Alpha 1, state normal, enabled, no hover, press or click; the images above the
    // normal one hidden.
    virtual void Reset();
    // The input step of the frame.
    virtual void Update();
    // Fades and places the images and the texts.
    virtual void Layout(float seconds);

    void SetRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    Rect GetRect() const { return rect; }
    // Moves the hit rectangle, the images and the texts.
    void SetOffset(float x, float y);
    float GetOffsetX() const { return offset.x; }
    float GetOffsetY() const { return offset.y; }
    void SetAlpha(float newAlpha) { alpha = newAlpha; }
    float GetAlpha() const { return alpha; }
    // An empty name finds no sound and plays nothing.
    void SetHoverSound(const char* name) { hoverSound.Assign(name); }
    void SetClickSound(const char* name) { clickSound.Assign(name); }

    // The hit rectangle becomes (0, 0, width, height) while it is still empty.
    void SetElementImageRect(std::int32_t element, ITexture* image, std::int32_t x, std::int32_t y,
                             std::int32_t width, std::int32_t height, std::int32_t blendPreset);
    // Keeps the source rectangle and frame settings.
    void SetElementImage(std::int32_t element, ITexture* image);
    void SetElementFont(std::int32_t element, Font* font, std::uint32_t flags);
    void SetElementTextOffset(std::int32_t element, std::int32_t x, std::int32_t y);
    void SetElementOffset(std::int32_t element, float x, float y);
    void SetElementAlphaFactor(std::int32_t element, float factor);
    // The same text in every state.
    void SetText(const char16_t* text);
    void SetFlip(bool flipX, bool flipY);
    void SetPixelSnap(bool on);

    void SetEnabled(bool on);
    bool IsEnabled() const { return enabled; }
    void SetSelected(bool on) { selected = on; }
    bool IsSelected() const { return selected; }
    bool IsHover() const { return hover; }
    bool IsHeld() const { return held; }
    bool IsClicked() const { return clicked; }
};
