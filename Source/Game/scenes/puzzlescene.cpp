#include "Game/scenes/puzzlescene.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/keyboarddevice.h"
#include "Game/scenes/scenesteps.h"
#include "Game/core/gamerecords.h"
#include "Game/core/gamestate.h"
#include "Game/effects/canvaspixels.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/menusystem.h"
#include "Port/w32/virtualkeys.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Win32/clock.h"

namespace {
// The expansion of "Puzzle_" and the part of the scene's path after its last "/" (for
// "Game/Puzzle/Demo" the variable Puzzle_Demo); empty when the table lacks it.
WideString InstructionsText(const SceneInfo* scene)
{
    const WideString path(scene ? scene->path.data : nullptr);
    std::int32_t start = path.count;
    while (start > 0 && path.data[start - 1] != u'/')
        --start;
    WideString name;
    name.Format(u"Puzzle_%ls", path.data + start);
    WideString text;
    ExpandStringVar(name.data, text);
    return text;
}
} // namespace

PuzzleScene::PuzzleScene()
    : PlaceholderScene("PuzzleScene"),
      keyboard(InputDevicePool::Instance()->GetKeyboard())
{
}

void PuzzleScene::SceneEnter()
{
    PlaceholderScene::SceneEnter();
    const SceneInfo* scene = EnterCurrentScene();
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
    info.Setup(InstructionsText(scene));
}

void PuzzleScene::SceneExit()
{
    info.Stop();
    panel.Stop();
    layers.Clear();
    PlaceholderScene::SceneExit();
}

void PuzzleScene::HandleInput()
{
    GameState& state = *GetGameState();
    if (state.GetPendingLocation().count > 0)
        return;
    info.HandleInput();
    if (info.IsBusy() || info.IsOpen())
        return;
    panel.HandleInput();
    if (panel.WasButtonClicked(UIPanel::mirrorButton)) {
        info.Open();
        return;
    }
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
    const float seconds = FrameSeconds(frame);
    panel.Update(seconds);
    info.Update(seconds);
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
    info.Render();
}
