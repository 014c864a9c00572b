#pragma once
// The cutscene scene, for now a placeholder.
#include "Game/scenes/placeholderscene.h"

class SceneCutscene : public PlaceholderScene {
public:
    SceneCutscene() : PlaceholderScene("SceneCutscene") {}
};
