#pragma once
// The demo adventure's game definition of the standard mode, loaded once into the game
// state of mode 0 through the resource loader that is the instance then.
#include "Game/core/gamestate.h"
#include "Game/core/players.h"
#include "Strevan/Resources/rawresource.h"
#include "Strevan/Resources/resourceloader.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace fuzz {

inline GameState& DemoGameState()
{
    static GameState& state = []() -> GameState& {
        std::ifstream file(DEMO_CONTENT_DIR "/media/xml/game_standard.xml", std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(file), {}};
        auto* document = new RawResource("xml_game_standard", static_cast<int>(text.size()));
        std::memcpy(document->Data(), text.data(), text.size());
        ResourceLoader::Instance()->AddResource(document);
        GetCurrentProfile()->SetMode(0);
        GameState& demo = GetGameStateOfMode(0);
        demo.LoadDefinition("standard");
        return demo;
    }();
    return state;
}

} // namespace fuzz
