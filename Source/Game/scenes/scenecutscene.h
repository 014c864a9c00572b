#pragma once
// The cutscene scene, for now a stand-in without a story player: it enters its scene and
// completes it in its first update, so the scene's navigation award takes the player on;
// without one the title is requested.
#include "Game/scenes/placeholderscene.h"

struct SceneInfo;

class SceneCutscene : public PlaceholderScene {
public:
    SceneInfo* scene = nullptr; // null: none in the game state

    SceneCutscene() : PlaceholderScene("SceneCutscene") {}

    void SceneEnter() override;
    void Update(const Timer& frame) override;

private:
    bool finished = false;
};
