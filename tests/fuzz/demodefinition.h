#pragma once
// The demo adventure's game definition of the standard mode, loaded once into the game
// state of mode 0 through the resource loader that is the instance then.
#include "demofiles.h"

#include "Game/core/gamestate.h"
#include "Game/core/players.h"

namespace fuzz {

inline constexpr std::int32_t demoMode = 0;

inline GameState& DemoGameState()
{
    static GameState& state = []() -> GameState& {
        const std::string text = DemoMediaFile("xml/game_standard.xml");
        AddRawResource(*ResourceLoader::Instance(), "xml_game_standard", text.data(), text.size());
        GetCurrentProfile()->SetMode(demoMode);
        GameState& demo = GetGameStateOfMode(demoMode);
        demo.LoadDefinition("standard");
        return demo;
    }();
    return state;
}

} // namespace fuzz
