#pragma once
// The intro, for now a stand-in without the logo show: it loads the configuration and
// the players, makes sure there is a player, and asks for the title at once.
#include "Game/scenes/placeholderscene.h"

class SceneIntro : public PlaceholderScene {
public:
    SceneIntro() : PlaceholderScene("SceneIntro") {}

    void SceneEnter() override;
};
