#include "Game/core/sceneref.h"

namespace {
SceneRef requestedScene;
SceneRef currentScene;
SceneRef previousScene;
} // namespace

SceneRef& GetRequestedSceneRef()
{
    return requestedScene;
}

SceneRef& GetCurrentSceneRef()
{
    return currentScene;
}

SceneRef& GetPreviousSceneRef()
{
    return previousScene;
}

void PostSceneRequest(const SceneRef& request)
{
    requestedScene = request;
}

void ShiftSceneRefs(const SceneRef& next)
{
    previousScene = currentScene;
    currentScene = next;
}
