/*
 * Keeps the requested, current and previous scene references in the global objects; posting
 * overwrites the request, and shifting moves current to previous.
 */
#include "Game/core/sceneref.h"

#include "Game/core/globalobjects.h"

SceneRef& GetRequestedSceneRef()
{
    return globalObjects.requestedScene;
}

SceneRef& GetCurrentSceneRef()
{
    return globalObjects.currentScene;
}

SceneRef& GetPreviousSceneRef()
{
    return globalObjects.previousScene;
}

void PostSceneRequest(const SceneRef& request)
{
    globalObjects.requestedScene = request;
}

void ShiftSceneRefs(const SceneRef& next)
{
    // Saved first, since the next line overwrites it.
    globalObjects.previousScene = globalObjects.currentScene;
    globalObjects.currentScene = next;
}
