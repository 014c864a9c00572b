// A game definition ("game_<mode>.xml") read into a game state of its own, then played
// scene by scene in definition order: each entered, its open interactions completed,
// its search (from the demo's hidden-object scene file) found and its items picked up.
// Progress saved before and after play loads back to the same bytes. A definition the
// reader refuses throws its error, which the game shows; the raise of a second
// navigation that the completions of one step chain together is the game's own.
#include "fuzzinput.h"
#include "gameplay.h"

#include "Game/core/players.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Resources/rawresource.h"
#include "Strevan/Resources/resourceloader.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <string>

namespace {

// Apart from the other targets' game state.
constexpr std::int32_t definitionMode = 1;

void AddRaw(ResourceLoader& loader, const char* name, const void* bytes, std::size_t size)
{
    auto* resource = new RawResource(name, static_cast<int>(size));
    if (size > 0)
    std::memcpy(resource->Data(), bytes, size);
    loader.AddResource(resource);
}

// A new state in place of the mode's: loading a definition keeps some lists of the last.
GameState& FreshState()
{
    GameState& state = GetGameStateOfMode(definitionMode);
    state.~GameState();
    return *new (&state) GameState();
}

} // namespace

FUZZ_TARGET(definition)
{
    static StringVar keepTable;
    static const std::string demoScene = [] {
        std::ifstream file(DEMO_CONTENT_DIR "/media/scenes/demo.xml", std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(file), {}};
    }();
    ResourceLoader loader;
    AddRaw(loader, "xml_game_fuzz", input.data(), input.size());
    AddRaw(loader, "demo.scene_xml", demoScene.data(), demoScene.size());
    GetCurrentProfile()->SetMode(definitionMode);
    GameState& state = FreshState();
    try {
        state.LoadDefinition("fuzz");
    } catch (const Exception&) {
        return;
    }
    if (!state.IsLoaded())
        return;
    state.Reset();
    fuzz::RequireProgressRoundTrip(state);
    fuzz::WithDocumentedRaises({"GameState::NextLocation > Multiple destinations"}, [&state] {
        SceneBuilder builder;
        try {
            for (std::int32_t i = 0; i < state.scenes.count; ++i)
                fuzz::PlayScene(state, state.scenes[i], builder);
        } catch (const Exception&) {
            return; // a navigation to a scene the definition does not have
        }
        fuzz::RequireProgressRoundTrip(state);
    });
}
