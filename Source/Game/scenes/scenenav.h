#pragma once
// The navigation scene, for now a placeholder.
#include "Game/scenes/placeholderscene.h"

class SceneNav : public PlaceholderScene {
public:
    SceneNav() : PlaceholderScene("SceneNav") {}
};
