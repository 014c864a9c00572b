#pragma once
// The interface test bed with the demo's own baked fonts and string table (DEMO_MEDIA_DIR).
#include "content/inks.h"
#include "Game/gameui/support/uitestbed.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>

// A box on the screen: where a layer's quads went.
struct Extent {
    float left, top, right, bottom;
    bool Overlaps(const Extent& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Extent& e)
{
    return out << "(" << e.left << "," << e.top << ")-(" << e.right << "," << e.bottom << ")";
}

class DemoTestBed : public UITestBed {
protected:
    // The baked glyph files under their names, on a stand-in atlas.
    void AddDemoFonts(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            std::string glyphs = ReadMedia(std::string("fonts/") + name + ".fnt");
            MemoryStream stream(glyphs.data(), static_cast<std::int32_t>(glyphs.size()), streamReadable);
            Loader().AddResource(LoadFont(stream, FakeImage(), name).release());
        }
    }

    // Where the layer's quads went, on the screen; nothing when it drew none.
    std::optional<Extent> DrawnExtent(RenderLayer& layer)
    {
        shader.draws.clear();
        layer.Render();
        std::optional<Extent> drawn;
        for (const RecordingShaderManager::Draw& draw : shader.draws)
            for (int k = 0; k < 4; ++k) {
                const auto corner = shader.VertexAt<SpriteVertex>(draw.key, draw.firstVertex + k);
                if (!drawn)
                    drawn = Extent{corner.x, corner.y, corner.x, corner.y};
                drawn = Extent{std::min(drawn->left, corner.x), std::min(drawn->top, corner.y),
                               std::max(drawn->right, corner.x), std::max(drawn->bottom, corner.y)};
            }
        return drawn;
    }

    // The demo's string table as string variables.
    static void LoadDemoStrings() { LoadStrings(MediaText("xml/strings.txt").c_str()); }
};
