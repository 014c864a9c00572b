#pragma once
// The hidden-object scene, for now a placeholder.
#include "Game/scenes/placeholderscene.h"

class SceneHob : public PlaceholderScene {
public:
    SceneHob() : PlaceholderScene("SceneHob") {}
};
