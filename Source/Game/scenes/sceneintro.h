#pragma once
// The intro with the logo, for now a placeholder.
#include "Game/scenes/placeholderscene.h"

class SceneIntro : public PlaceholderScene {
public:
    SceneIntro() : PlaceholderScene("SceneIntro") {}
};
