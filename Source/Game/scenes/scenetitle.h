#pragma once
// The title screen, for now a stand-in without the menu: it shows "title.background"
// when the title's resources have one, and a click or Enter starts the standard game at
// the saved location.
#include "Engine/sprite.h"
#include "Game/scenes/placeholderscene.h"

#include <cstdint>

class KeyboardDevice;
class MouseDevice;

class SceneTitle : public PlaceholderScene {
public:
    static constexpr std::int32_t startKey = 0x0D; // Enter

    MouseDevice* mouse;
    KeyboardDevice* keyboard;
    Sprite background;
    bool hasBackground = false;

    SceneTitle();

    void SceneEnter() override;
    void HandleInput() override;
    void Update(const Timer& frame) override;
    void Render() override;
};
