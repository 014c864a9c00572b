#pragma once
// Glyph files built in the test with the baker's writer, and fonts loaded from them.
#include "glyphfilewriter.h"

#include "Strevan/Common/memorystream.h"
#include "Strevan/Graphics/font8.h"
#include "support/faketexture.h"

#include <memory>
#include <vector>

// A picture the font only hands on to its glyphs.
inline ITexture* FakeImage()
{
    static FakeTexture picture("test.font", 256, 256);
    return &picture;
}

inline GlyphFileRecord GlyphRecord(char16_t code, float advance = 10)
{
    GlyphFileRecord record{};
    record.code = code;
    record.width = 8;
    record.height = 12;
    record.advance = advance;
    return record;
}

// The printable ASCII characters, ' ' to '~', each advancing that far.
inline std::vector<GlyphFileRecord> PrintableGlyphs(float advance = 10)
{
    std::vector<GlyphFileRecord> glyphs;
    for (char16_t code = u' '; code <= u'~'; ++code)
        glyphs.push_back(GlyphRecord(code, advance));
    return glyphs;
}

inline GlyphFileContents FontContents(std::vector<GlyphFileRecord> glyphs, std::vector<KerningPair> kerning = {})
{
    GlyphFileContents contents;
    contents.header.size = 16;
    contents.header.metric1 = 12;
    contents.header.top = 12;
    contents.header.bottom = -4;
    contents.header.lineHeight = 18;
    contents.header.justifyRatio = 0.75f;
    contents.glyphs = std::move(glyphs);
    contents.kerning = std::move(kerning);
    return contents;
}

// A glyph file in memory, read from its start.
struct GlyphFileStream : MemoryStream {
    explicit GlyphFileStream(const GlyphFileContents& contents)
        : MemoryStream(FilePath("glyphs"), 0, 0, streamReadable | streamWritable)
    {
        WriteGlyphFile(contents, *this);
        Seek(0, seekFromStart);
    }
};

inline std::unique_ptr<Font8> LoadFont(IIOStream& stream, ITexture* image = FakeImage(), const char* name = "font_test")
{
    auto font = std::make_unique<Font8>(name, image);
    FontSW::LoadGlyphData(*font, stream);
    return font;
}

inline std::unique_ptr<Font8> LoadFont(const GlyphFileContents& contents, const char* name = "font_test")
{
    GlyphFileStream stream(contents);
    return LoadFont(stream, FakeImage(), name);
}
