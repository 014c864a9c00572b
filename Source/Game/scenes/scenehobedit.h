#pragma once
// The hidden-object scene editor, for now a placeholder.
#include "Game/scenes/placeholderscene.h"

class SceneHobEdit : public PlaceholderScene {
public:
    SceneHobEdit() : PlaceholderScene("SceneHobEdit") {}
};
