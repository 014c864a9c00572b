#include "Game/scenes/scenecutscene.h"

#include "Game/core/gamestate.h"
#include "Game/core/sceneref.h"

void SceneCutscene::SceneEnter()
{
    PlaceholderScene::SceneEnter();
    scene = EnterCurrentScene();
    finished = false;
}

void SceneCutscene::Update(const Timer&)
{
    if (finished)
        return;
    finished = true;
    if (scene)
        GetGameState()->SceneComplete(scene->name);
    if (GetRequestedSceneRef().scene == sceneNone)
        PostSceneRequest(SceneRefTitle);
}
