#include "Game/scenes/sceneintro.h"

#include "Game/core/players.h"
#include "Game/core/sceneref.h"
#include "Game/core/startupconfig.h"

void SceneIntro::SceneEnter()
{
    PlaceholderScene::SceneEnter();
    LoadStartupConfiguration();
    LoadPlayers();
    EnterCurrentScene(u"Intro");
    PostSceneRequest(SceneRefTitle);
}
