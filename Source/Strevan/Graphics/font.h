#pragma once
// A font as text layout and text boxes see it: metrics, glyphs and kerning. Its picture
// is a texture resource of its own, so a device reset leaves the font alone.
#include "Strevan/Graphics/glyph.h"
#include "Strevan/Resources/iresource.h"

#include <cstdint>

struct FontMetrics {
    std::int32_t size = 0;    // the text box's caret width comes from it
    std::int32_t metric1 = 0;
    std::int32_t unloadedWord = -1; // never read from the glyph file
    float top = 0;
    float bottom = 0;          // one line box is top - bottom high
    float lineGap = 0;         // added between lines by the text box
    float letterSpacing = 0;   // added after every glyph's advance
    float lineHeight = 0;      // distance between lines
    float offsetX = 0;         // added to every glyph position
    float offsetY = 0;
    float underlineOffset = 0; // the highlight bar lies this far above the pen line
    float underlineThickness = 0;
    float justifyRatio = 0.75f; // a line is justified when it fills this much of the box
};

class Font : public IResource {
public:
    FontMetrics metrics;

    explicit Font(const char* name) : IResource(name) {}

    virtual void SetSpacing(float letterSpacing, float lineHeight);
    virtual void SetLetterSpacing(float value);
    virtual void SetLineHeight(float value);
    virtual const FontMetrics& GetMetrics() const;
    // The advance adjustment between two characters; none here.
    virtual float GetKerning(char16_t first, char16_t second) const;
    virtual const Glyph* GetGlyph(char16_t code) const = 0;
};
