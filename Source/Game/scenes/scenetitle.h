#pragma once
// The title screen, for now a stand-in without the menu: it shows "title.background"
// when the title's resources have one, and a click or Enter starts the standard game at
// the saved location. Without a profile in use the profile screen asks for one first,
// and the game starts once it has closed with one.
#include "Engine/sprite.h"
#include "Game/gameui/profiles.h"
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
    Profiles profiles;
    bool waitingForProfile = false; // the game starts once the profile screen closes with one

    SceneTitle();

    void SceneEnter() override;
    void HandleInput() override;
    void Update(const Timer& frame) override;
    void Render() override;

private:
    void StartGame();
};
