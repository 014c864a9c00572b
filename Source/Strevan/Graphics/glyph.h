#pragma once
// One character's glyph in a font's picture, owned by the font. A default glyph is the
// empty glyph that characters without one draw: no picture, no size, no advance.
#include <cstdint>

class ITexture;

struct Glyph {
    ITexture* image = nullptr; // the font's picture
    std::uint16_t code = 0;    // the UTF-16 unit it draws
    float left = 0, top = 0, right = 0, bottom = 0; // texture coordinates in the picture
    std::int32_t width = 0, height = 0;             // quad size in pixels
    float xOffset = 0, yOffset = 0;                 // quad position from the pen
    float extra40 = 0, extra44 = 0;                 // kept from the file
    float advance = 0;                              // pen movement after the glyph
    float extra52 = 0;                              // kept from the file
    std::int32_t marker = 1;                        // always 1
    std::int32_t fileWord = -1;                     // the record's word
};
