#pragma once
// The closing screen: one picture over the whole screen with its own music; the first
// click or Escape ends the program. Only a posted request for it leads here.
#include "Engine/sprite.h"
#include "Game/core/igamescene.h"

#include <cstdint>

class KeyboardDevice;
class MouseDevice;

class SceneUpsell : public IGameScene {
public:
    // state
    static constexpr std::int32_t stateWaiting = 0;
    static constexpr std::int32_t stateQuitting = 12;

    MouseDevice* mouse;
    KeyboardDevice* keyboard;
    Sprite picture;
    std::int32_t state = stateWaiting;

    SceneUpsell();

    void SceneEnter() override;
    void SceneExit() override {}
    void HandleInput() override;
    void Update(const Timer& frame) override;
    void Render() override;
};
