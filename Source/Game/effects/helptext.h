#pragma once
// The framed help box beside the pointer: a text on a dark panel with edges and corners,
// shown while the pointer rests on its anchor (a rectangle, or the opaque pixels of a
// mask), following the pointer inside its bounds. It fades in, holds for a time that
// grows with the text and fades out; leaving the anchor removes it at once.
#include "Engine/ieffect.h"
#include "Engine/sprite.h"
#include "Engine/textbox8.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/rect.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

class MaskResource;

class HelpText : public IEffect {
public:
    static constexpr std::uint32_t layoutFlags = 0x89; // left, top, wrapped
    static constexpr std::int32_t wrapWidth = 1024;
    static constexpr float fadeInSeconds = 0.2f;
    static constexpr float fadeOutSeconds = 0.6f;
    static constexpr float holdPerCharacter = 0.13f;
    static constexpr float shortestHold = 4;
    static constexpr float panelAlpha = 0.5f;
    static constexpr float edgeAlpha = 0.9f;
    static constexpr std::int32_t anchorThreshold = 64;

    Sprite panel;
    Sprite topEdge;
    Sprite bottomEdge;
    MemObjPoolFixed<Sprite> corners; // top left, top right, bottom left, bottom right
    TextBox8 text;
    FRect bounds;     // the box stays inside
    FRect anchorRect; // with an anchor image, only x and y: the image's top left
    MaskResource* anchorImage = nullptr; // not owned; null: the rectangle is the anchor
    std::int32_t tag = 0;
    std::int32_t state = -1; // -1 idle, 0 showing, 5 fading out
    float clock = 0;
    float alphaFactor = 0;
    float x = 0; // top left of the text
    float y = 0;
    float pointerOffsetX = 28;
    float pointerOffsetY = 28;

    // Shows the text with the rectangle as anchor, in frame style 0; the next
    // UpdateHover places it. Bounds become the visible screen above the panel's strip;
    // the anchor image is cleared.
    void Show(const FRect& anchor, const char16_t* line, std::int32_t showTag);
    // Show anchored to the whole screen.
    void ShowFullScreen(const char16_t* line, std::int32_t showTag);
    // Sizes the panel to the text and frames it in style 0 or 1.
    void BuildFrame(std::int32_t style);
    // The pointer on the virtual screen: off the anchor, the box goes; on it, the box
    // follows the pointer plus the offset, kept inside the bounds.
    void UpdateHover(float pointerX, float pointerY);
    void SetPointerOffset(float dx, float dy);
    void SetBounds(const FRect& rect) { bounds = rect; }
    void GetBounds(FRect& out) const { out = bounds; }
    void SetAnchorRect(const FRect& rect) { anchorRect = rect; }
    // The image's alpha becomes the anchor, its top left at (x, y).
    void SetAnchorImage(MaskResource* image, float imageX, float imageY);
    const WideString& GetText() const { return text.GetText(); }
    float GetWidth() const { return static_cast<float>(panel.image.frameWidth); }
    std::int32_t GetTag() const { return tag; }

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    static constexpr std::int32_t layoutHeight = 26;

    bool IsOverAnchor(float pointerX, float pointerY) const;
    void SetFade(float fade);
    void Layout();
};
