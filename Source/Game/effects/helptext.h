#pragma once
// The speech box beside an interaction zone: a text shown while the pointer stays over
// its anchor (a zone, or the opaque pixels of an image), following the pointer within
// its bounds. Only what the actions use of it.
#include "Engine/ieffect.h"
#include "Engine/textbox8.h"
#include "Strevan/Common/rect.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

class MaskResource;

class HelpText : public IEffect {
public:
    static constexpr std::int32_t wrapWidth = 1024;
    static constexpr float pointerOffsetX = 16; // from the pointer to the box's corner
    static constexpr float pointerOffsetY = 24;

    std::int32_t state = -1; // -1 hidden, 0 shown
    std::int32_t tag = 0;
    FRect anchor;
    MaskResource* anchorImage = nullptr; // its alpha decides when set
    float anchorImageX = 0;              // where the image's centre lies
    float anchorImageY = 0;
    FRect bounds; // the box stays inside
    TextBox8 box;

    HelpText();

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

    // Shows the text for the anchor zone, in the font "font_talking"; the next
    // UpdateHover places it. The bounds become the screen and the anchor image goes.
    void Show(const FRect& anchorZone, const char16_t* text, std::int32_t showTag);
    // Keeps the box while the pointer is over the anchor, at the pointer; hides it
    // when the pointer has left.
    void UpdateHover(float x, float y);
    const WideString& GetText() const { return box.GetText(); }
    std::int32_t GetTag() const { return tag; }
    // The pointer test then uses the image's alpha; the anchor zone becomes (x, y, 0, 0).
    void SetAnchorImage(MaskResource* image, float x, float y);
};
