#pragma once
// The end of the game and of the bonus chapter: the conclusion plays until the player
// has clicked through it, then the title follows.
#include "Game/core/igamescene.h"
#include "Game/scenes/conclusion.h"

#include <cstdint>

class SceneConclude : public IGameScene {
public:
    // state
    static constexpr std::int32_t stateRunning = 0;
    static constexpr std::int32_t stateLeaving = 12;

    Conclusion conclusion;
    std::int32_t state = stateRunning;

    void SceneEnter() override;
    void SceneExit() override {}
    void HandleInput() override;
    void Update(const Timer& frame) override;
    void Render() override;
};
