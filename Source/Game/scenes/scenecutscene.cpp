/*
 * Plays the cutscene that belongs to the current scene's path, either a story or the zeppelin
 * flight, through one pointer to whichever was started. When it is ending or no longer active, the
 * scene is reported complete and Finish makes sure that another scene follows. A missing scene or
 * an unknown path goes straight to Finish, with the pointer left null.
 */
#include "Game/scenes/scenecutscene.h"

#include "Engine/Win32/timescale.h"
#include "Game/core/ambientsound.h"
#include "Game/core/framerate.h"
#include "Game/core/gamestate.h"
#include "Game/core/sceneref.h"

#include <string>

namespace {

// The scene paths, lower-cased; story n of the story cutscene, or -1 for the flight.
struct CutscenePath {
    const char16_t* path;
    std::int32_t story;
};
// The entries must be in lower case, as only the scene's path is lowered before the comparison.
constexpr CutscenePath cutscenePaths[] = {
    {u"cutscenes/story1", 0},
    {u"cutscenes/story2", 1},
    {u"cutscenes/story3", 2},
    {u"cutscenes/zeppelin", -1},
};

std::u16string LowerCased(const WideString& text)
{
    std::u16string lowered(text.data, static_cast<std::size_t>(text.count));
    // Changes only the letters A to Z; other characters must match exactly.
    for (char16_t& unit : lowered)
        if (unit >= u'A' && unit <= u'Z')
            unit = static_cast<char16_t>(unit - u'A' + u'a');
    return lowered;
}

} // namespace

void SceneCutscene::SceneEnter()
{
    ResetFrameRateAverage();
    state = stateEntering;
    running = nullptr;
    // Both cutscenes are members and outlive a visit, so whatever an earlier one left running is
    // stopped.
    story.Stop();
    zeppelin.Stop();

    GameState& game = *GetGameState();
    game.CommitNavigation();
    const SceneInfo* scene = game.GetCurrentSceneInfo();
    if (!scene) {
        Finish();
        return;
    }
    AmbientSound& sound = *AmbientSound::Instance();
    sound.Stop();
    sound.SetScene(scene->ambience);

    state = stateRunning;
    if (!Play(scene->path))
        Finish();
}

bool SceneCutscene::Play(const WideString& path)
{
    const std::u16string lowered = LowerCased(path);
    for (const CutscenePath& known : cutscenePaths) {
        if (lowered != known.path)
            continue;
        if (known.story >= 0) {
            story.Load(known.story);
            running = &story;
        } else {
            zeppelin.Start();
            running = &zeppelin;
        }
        return true;
    }
    return false;
}

void SceneCutscene::Finish()
{
    // The title is only the fallback: a scene already requested, for instance while completing
    // this one, is kept.
    if (GetRequestedSceneRef().scene == sceneNone)
        PostSceneRequest(SceneRefTitle);
    state = stateFinished;
}

void SceneCutscene::HandleInput()
{
    if (running && state >= stateRunning && state < stateFinished)
        running->HandleInput();
}

// The cutscene goes on after the scene is done: its last fade runs under the change of
// scene.
void SceneCutscene::Update(const Timer& frame)
{
    if (!running)
        return;
    running->Update(FrameSeconds(frame));
    // The state test lets the scene be completed once, although updates go on afterwards.
    if (state == stateRunning && (running->IsEnding() || !running->IsActive())) {
        GameState& game = *GetGameState();
        // Completed before Finish, which looks at whether a scene has been requested by then.
        game.SceneComplete(game.GetCurrentScene());
        Finish();
    }
}

void SceneCutscene::Render()
{
    if (running)
        running->Render();
}
