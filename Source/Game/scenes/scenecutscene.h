#pragma once
// The scene of every "cutscene" scene of the game definition: its path names the story or
// the flight to play. When that ends the scene is completed, whose award usually takes the
// player on; without a request from it the title follows.
#include "Game/core/igamescene.h"
#include "Game/scenes/cutscenes/cutscene.h"
#include "Game/scenes/cutscenes/zeppelincutscene.h"

#include <cstdint>

class SceneCutscene : public IGameScene {
public:
    // state
    static constexpr std::int32_t stateEntering = -1;
    static constexpr std::int32_t stateRunning = 0;
    static constexpr std::int32_t stateFinished = 10;

    ICutscene* running = nullptr; // one of the two below, or none
    Cutscene story;
    ZeppelinCutscene zeppelin;
    std::int32_t state = stateEntering;

    void SceneEnter() override;
    void SceneExit() override {}
    void HandleInput() override;
    void Update(const Timer& frame) override;
    void Render() override;

private:
    // Starts what the lower-cased scene path names; false for a path it does not know.
    bool Play(const WideString& path);
    // The cutscene leaves for the title, unless another request is on its way.
    void Finish();
};
