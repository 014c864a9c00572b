#pragma once
// The interface test bed with the demo's own baked fonts and string table (DEMO_MEDIA_DIR).
#include "content/inks.h"
#include "Game/gameui/support/uitestbed.h"

#include <initializer_list>
#include <string>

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

    // The demo's string table (Latin-1 bytes) as string variables.
    static void LoadDemoStrings()
    {
        const std::string table = ReadMedia("xml/strings.txt");
        std::u16string latin1;
        for (const char c : table)
            latin1 += static_cast<char16_t>(static_cast<unsigned char>(c));
        LoadStrings(latin1.c_str());
    }
};
