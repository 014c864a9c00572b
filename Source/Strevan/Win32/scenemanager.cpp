/*
 * Passes a request to read input on to the root scene.
 */
#include "Strevan/Win32/scenemanager.h"

#include "Strevan/Win32/iscene.h"

void SceneManager::HandleInput()
{
    if (root)
        root->HandleInput();
}
