#pragma once
// Writes glyph files in the layout the game's fonts read: the one writer of the font
// baker and of the tests.
#include "Strevan/Graphics/glyphfile.h"

#include <vector>

class IIOStream;

struct GlyphFileContents {
    GlyphFileHeader header{}; // its glyph count is written as the number of glyphs
    std::vector<GlyphFileRecord> glyphs;
    std::vector<KerningPair> kerning;
};

// Header, glyph records and kerning table, in the order given.
void WriteGlyphFile(const GlyphFileContents& contents, IIOStream& out);
