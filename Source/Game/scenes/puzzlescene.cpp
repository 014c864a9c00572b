#include "Game/scenes/puzzlescene.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/keyboarddevice.h"
#include "Engine/Win32/timescale.h"
#include "Game/core/gamestate.h"
#include "Game/effects/canvaspixels.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/menusystem.h"
#include "Port/w32/virtualkeys.h"
#include "Strevan/Win32/clock.h"

PuzzleScene::PuzzleScene()
    : PlaceholderScene("PuzzleScene"),
      keyboard(InputDevicePool::Instance()->GetKeyboard())
{
}

void PuzzleScene::SceneEnter()
{
    PlaceholderScene::SceneEnter();
    EnterCurrentScene();
    SetWholeImage(background, FindTexture("puzzle.background"));
    background.SetAnchor(0, 0);
    background.SetPosition(0, 0, 0);
    layers.Clear();
    panel.SetupInventory();
    panel.SetVisible(true);
    panel.SetDepth(panelDepth);
    panel.SetShown(true);
    layers.Add(&panel);
    panel.ShowSkipMeter(true);
}

void PuzzleScene::SceneExit()
{
    panel.Stop();
    layers.Clear();
    PlaceholderScene::SceneExit();
}

void PuzzleScene::HandleInput()
{
    GameState& state = *GetGameState();
    if (state.GetPendingLocation().count > 0)
        return;
    panel.HandleInput();
    const bool leave = (keyboard->WasPressed(VK_ESCAPE) && !panel.IsBusy()) || panel.WasButtonClicked(UIPanel::skipButton);
    if (leave && state.location.count > 0) {
        RequestNavigation(state.location);
        return;
    }
    if (panel.WasButtonClicked(UIPanel::menuButton))
        OpenDialog(u"ConfirmMainMenu");
}

void PuzzleScene::Update(const Timer& frame)
{
    panel.Update(frame.GetDeltaSeconds() * TimeScale);
    background.Commit();
}

void PuzzleScene::Render()
{
    {
        const CanvasPixels canvasPixels;
        background.Render();
    }
    layers.Sort(true);
    layers.Render();
}
