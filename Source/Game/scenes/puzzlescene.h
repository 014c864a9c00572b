#pragma once
// The puzzle host, for now a stand-in: it shows the puzzle scene's background under the
// in-game panel with the inventory bar and the skip meter. Escape or a skip leaves for
// the location the puzzle was entered from.
#include "Engine/layermanager.h"
#include "Engine/sprite.h"
#include "Game/gameui/uipanel.h"
#include "Game/scenes/placeholderscene.h"

class KeyboardDevice;

class PuzzleScene : public PlaceholderScene {
public:
    static constexpr float panelDepth = 1010;

    KeyboardDevice* keyboard;
    Sprite background; // "puzzle.background"
    LayerManager layers;
    UIPanel panel;

    PuzzleScene();

    void SceneEnter() override;
    void SceneExit() override;
    void HandleInput() override;
    void Update(const Timer& frame) override;
    void Render() override;
};
