#include "Game/scenes/placeholderscene.h"

#include "Engine/sceneview.h"
#include "Game/core/ambientsound.h"
#include "Game/core/gamestate.h"
#include "Game/sceneambient/sceneambienteffects.h"
#include "Strevan/Common/exception.h"

void PlaceholderScene::SceneEnter() { DebugPrint("%s::SceneEnter\n", name_); }

void PlaceholderScene::SceneExit() { DebugPrint("%s::SceneExit\n", name_); }

SceneInfo* PlaceholderScene::EnterCurrentScene(const char16_t* ambience)
{
    GameState& state = *GetGameState();
    // Only a navigation makes a visit: the intro and the title leave the current scene as it is.
    const bool arrived = state.GetPendingLocation().count > 0;
    state.CommitNavigation();
    if (arrived)
        state.CountVisit(state.GetCurrentScene());
    SceneInfo* scene = state.GetCurrentSceneInfo();

    AmbientSound& sound = *AmbientSound::Instance();
    sound.Stop();
    if (ambience)
        sound.SetScene(WideString(ambience));
    else if (scene)
        sound.SetScene(scene->ambience);
    return scene;
}

void PlaceholderScene::DressLocation(SceneAmbientEffects& ambient, SceneView& view, const SceneInfo* scene)
{
    ambient.Setup(&view, scene ? scene->name : WideString());
    ambient.SetDepth(ambientDepth);
    view.Add(&ambient);
}
