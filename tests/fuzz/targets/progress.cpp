// Saved progress read into the game state of the demo adventure's definition, then a
// little play: the saved location entered, and each hidden-object scene whose search
// was saved entered and searched through. The input follows the definition's digest,
// which the target puts in front, so the fuzzer gets past the check that the progress
// belongs to this definition. Progress that loads is saved, and what was saved loads
// back to the same bytes, before and after play.
#include "fuzzinput.h"
#include "gameplay.h"

#include "Game/core/gamestate.h"
#include "Game/core/players.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Resources/rawresource.h"
#include "Strevan/Resources/resourceloader.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string ContentFile(const char* path)
{
    std::ifstream file(std::string(DEMO_CONTENT_DIR "/media/") + path, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(file), {}};
}

void AddRaw(ResourceLoader& loader, const char* name, const std::string& bytes)
{
    auto* resource = new RawResource(name, static_cast<int>(bytes.size()));
    if (!bytes.empty())
    std::memcpy(resource->Data(), bytes.data(), bytes.size());
    loader.AddResource(resource);
}

constexpr std::int32_t demoMode = 0;

// The demo's game state, its definition loaded once for the run.
GameState& DemoState()
{
    static StringVar keepTable;
    static ResourceLoader loader;
    static GameState& state = [] () -> GameState& {
        AddRaw(loader, "xml_game_standard", ContentFile("xml/game_standard.xml"));
        GameState& demo = GetGameStateOfMode(demoMode);
        demo.LoadDefinition("standard");
        return demo;
    }();
    return state;
}

void Play(GameState& state)
{
    static const std::string demoScene = ContentFile("scenes/demo.xml");
    ResourceLoader loader; // the hidden-object scenes' file
    AddRaw(loader, "demo.scene_xml", demoScene);
    SceneBuilder builder;
    if (SceneInfo* location = state.FindScene(state.location))
        fuzz::PlayScene(state, *location, builder);
    for (std::int32_t i = 0; i < state.scenes.count; ++i) {
        SceneInfo& scene = state.scenes[i];
        const HobSearch* search = state.FindHobSearch(scene.name);
        if (search && search->initialised)
            fuzz::PlayScene(state, scene, builder);
    }
}

} // namespace

FUZZ_TARGET(progress)
{
    GetCurrentProfile()->SetMode(demoMode);
    GameState& state = DemoState();
    state.Reset();
    fuzz::ByteVector stream(state.digest, state.digest + GameState::digestSize);
    stream.insert(stream.end(), input.begin(), input.end());
    if (!fuzz::LoadProgress(state, stream))
        return;
    fuzz::RequireProgressRoundTrip(state);
    Play(state);
    fuzz::RequireProgressRoundTrip(state);
}
