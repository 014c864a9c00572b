#pragma once
// A bitmap font: glyphs in one picture, read from a glyph file.
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Graphics/font.h"
#include "Strevan/Graphics/glyphfile.h"

#include <cstdint>
#include <unordered_map>

class IIOStream;

class Font8 : public Font {
public:
    // Indexed by character code; null means no glyph. Entry 0 is always the empty glyph.
    MemPodPool<Glyph*> glyphs;
    ITexture* image; // not owned
    MemObjPoolFixed<KerningPair> kerning; // in file order
    // First adjustment of each key in file order: the text box asks for every pair every frame.
    std::unordered_map<std::uint32_t, float> kerningIndex;
    Glyph emptyGlyph; // what characters without a glyph draw

    Font8(const char* name, ITexture* image);
    ~Font8() override;

    ITexture* GetImage() const { return image; }
    // The glyph of the code, or the empty glyph when the font has none; the table never grows here.
    const Glyph* GetGlyph(char16_t code) const override;
    float GetKerning(char16_t first, char16_t second) const override;

    // Puts the glyph at its code, growing the table with null entries; frees the glyph it replaces.
    void SetGlyph(std::uint16_t code, Glyph* glyph);
    void AddKerningPair(const KerningPair& pair);
};

namespace FontSW {

// Reads a glyph file into the font. Throws the Exception "FontSW::LoadGlyphData > Invalid
// header data" when the header is cut short, the size or metric 1 is not positive, a
// metric is not finite or beyond 65536 pixels, or the font has no picture.
// Stops at the end of the stream, whatever the counts say.
void LoadGlyphData(Font8& font, IIOStream& stream);

} // namespace FontSW
