#pragma once
// The title screen, for now a stand-in without the menu: a click or Enter starts the
// standard game at the saved location.
#include "Game/scenes/placeholderscene.h"

#include <cstdint>

class KeyboardDevice;
class MouseDevice;

class SceneTitle : public PlaceholderScene {
public:
    static constexpr std::int32_t startKey = 0x0D; // Enter

    MouseDevice* mouse;
    KeyboardDevice* keyboard;

    SceneTitle();

    void SceneEnter() override;
    void HandleInput() override;
};
