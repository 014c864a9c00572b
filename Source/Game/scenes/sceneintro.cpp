#include "Game/scenes/sceneintro.h"

#include "Game/core/players.h"
#include "Game/core/sceneref.h"
#include "Game/core/startupconfig.h"

void SceneIntro::SceneEnter()
{
    PlaceholderScene::SceneEnter();
    LoadStartupConfiguration();
    LoadPlayers();
    Players& players = *Players::Instance();
    if (!players.IsActive(0)) {
        players.CreatePlayer(0, u"Demo");
        players.SetPlayerIndex(0);
        SavePlayers();
    }
    EnterCurrentScene(u"Intro");
    PostSceneRequest(SceneRefTitle);
}
