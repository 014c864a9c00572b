#pragma once
// Game definitions for the tests: the text is registered as the raw resource
// "xml_game_<mode>" with a loader of the test's own, then loaded into a game state.
#include "Game/core/gamestate.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Resources/rawresource.h"
#include "Strevan/Resources/resourceloader.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

inline std::string ReadFixture(const char* name)
{
    std::ifstream file(std::string(TESTS_SOURCE_DIR "/Game/core/fixtures/") + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class DefinitionHost {
public:
    StringVar keepTable; // the string variables live while a handle does
    ResourceLoader loader;

    DefinitionHost()
    {
        DefineStringVar(u"Item_Key", u"Key");
        DefineStringVar(u"Item_Keys", u"Keys");
        DefineStringVar(u"Item_Rope", u"Rope");
        DefineStringVar(u"Item_Lamp", u"Lamp");
        DefineStringVar(u"Item_Letter", u"Letter");
    }

    // A mode registered already keeps its first text.
    void AddDocument(const char* mode, const std::string& text)
    {
        std::string name = std::string("xml_game_") + mode;
        if (loader.Find(name.c_str()))
            return;
        auto* document = new RawResource(name.c_str(), static_cast<int>(text.size()));
        std::memcpy(document->Data(), text.data(), text.size());
        loader.AddResource(document);
    }

    void Load(GameState& state, const std::string& text, const char* mode = "test")
    {
        AddDocument(mode, text);
        state.LoadDefinition(mode);
    }
};

// A small definition from parts: items, objectives and journal, then scenes.
inline std::string Definition(const std::string& scenes, const std::string& items = "",
                              const std::string& rest = "")
{
    return "<game><items>" + items + "</items>" + rest + "<scenes>" + scenes + "</scenes></game>";
}
