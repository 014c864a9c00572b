#pragma once
// The scene fixture with fonts made in the test, for the scenes that draw text.
#include "Strevan/Graphics/fontfixture.h"
#include "scenefixture.h"

#include <vector>

class SceneFontFixture : public SceneFixture {
protected:
    // A monospace font under that name (the printable ASCII characters and é), its glyphs on
    // a picture of their own so that drawn text tells the fonts apart.
    void AddFont(const char* name, const char* picture, float advance = 10)
    {
        std::vector<GlyphFileRecord> glyphs = PrintableGlyphs(advance);
        glyphs.push_back(GlyphRecord(u'\u00E9', advance));
        GlyphFileStream stream(FontContents(glyphs));
        host.loader.AddResource(LoadFont(stream, AddTexture(picture, 256, 256)->slices[0].texture, name).release());
    }
};
