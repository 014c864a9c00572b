#pragma once
// Bakes a face at one pixel size into an atlas picture and a glyph file.
#include "glyphfilewriter.h"

#include <cstdint>
#include <set>
#include <vector>

class FreeTypeFace;
class IIOStream;

inline constexpr std::int32_t maxAtlasSide = 1024;
inline constexpr float bakedJustifyRatio = 0.75f;

struct BakedFont {
    std::int32_t atlasWidth = 0;
    std::int32_t atlasHeight = 0;
    std::vector<std::uint8_t> atlasCoverage; // atlasWidth x atlasHeight, top row first
    std::vector<std::uint8_t> atlasOutline;  // the outline's coverage, laid out alike; empty without one
    GlyphFileContents glyphFile;
    std::vector<char16_t> missing; // characters the face has no glyph for; not baked
};

// An outline width above 0 rings every glyph with that many pixels (soft for one more),
// and each glyph's box grows to hold it.
// Throws std::runtime_error when the glyphs do not fit a 1024x1024 atlas.
BakedFont BakeFont(const FreeTypeFace& face, std::int32_t pixelSize, const std::set<char16_t>& characters,
                   std::int32_t outlineWidth = 0);

// The atlas as a 32-bit TGA: the ink colour (0xRRGGBB, white unless given), the coverage
// in alpha. The game tints glyphs by multiplying, so a white atlas takes any colour and an
// inked one keeps its own. A font baked with an outline lays the ink over the outline's
// colour, which also fills the clear texels. The image id names the colours:
// "ink RRGGBB", then " outline RRGGBB" for an outlined font.
void WriteAtlasTga(const BakedFont& font, IIOStream& out, std::uint32_t ink = 0xFFFFFF,
                   std::uint32_t outlineColour = 0x000000);
