#pragma once
// The title screen, for now a placeholder.
#include "Game/scenes/placeholderscene.h"

class SceneTitle : public PlaceholderScene {
public:
    SceneTitle() : PlaceholderScene("SceneTitle") {}
};
