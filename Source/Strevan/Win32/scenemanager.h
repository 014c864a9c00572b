#pragma once
// Holds the root scene, through which window messages reach the game.
#include "Strevan/Common/singleton.h"

class IScene;

class SceneManager : public Singleton<SceneManager> {
public:
    // The root scene reads its input now, inside the window procedure; nothing without one.
    void HandleInput();

    bool changing = false; // a new root was just installed and not updated yet
    IScene* root = nullptr;
};
