#pragma once
// The intro, for now a stand-in without the logo show: it loads the configuration and
// the players and asks for the title at once; the title asks for a player when there is
// none.
#include "Game/scenes/placeholderscene.h"

class SceneIntro : public PlaceholderScene {
public:
    SceneIntro() : PlaceholderScene("SceneIntro") {}

    void SceneEnter() override;
};
