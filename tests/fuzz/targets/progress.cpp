// Saved progress read into the game state of the demo adventure's definition, then a
// little play: the saved location entered, and each hidden-object scene whose search
// was saved entered and searched through. The input follows the definition's digest,
// which the target puts in front, so the fuzzer gets past the check that the progress
// belongs to this definition. Progress that loads is saved, and what was saved loads
// back to the same bytes, before and after play.
#include "demodefinition.h"
#include "fuzzinput.h"
#include "gameplay.h"

#include "Game/core/gamestate.h"
#include "Game/core/players.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Resources/resourceloader.h"

#include <string>
#include <vector>

namespace {

// The demo's game state, its definition loaded once for the run through this loader.
GameState& DemoState()
{
    static StringVar keepTable;
    static ResourceLoader loader;
    return fuzz::DemoGameState();
}

void Play(GameState& state)
{
    static const std::string demoScene = fuzz::DemoMediaFile("scenes/demo.xml");
    ResourceLoader loader; // the hidden-object scenes' file
    fuzz::AddRawResource(loader, "demo.scene_xml", demoScene.data(), demoScene.size());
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
    GetCurrentProfile()->SetMode(fuzz::demoMode);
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
