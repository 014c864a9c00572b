/*
 * Does the work that puzzles share: setting up the scene's zones and help text, routing input, and
 * keeping a small block of bytes per scene. Create must run before the rest, since it sets layers
 * and registers the zones there. A puzzle's HandleInput starts with PassesInputGuard, which runs
 * the base input first and then tells the puzzle whether to go on.
 */
#include "Game/puzzles/ipuzzle.h"

#include "Engine/layermanager.h"
#include "Game/core/gamestate.h"
#include "Game/core/players.h"
#include "Game/core/soundeffects.h"
#include "Game/gameui/panelinventory.h"
#include "Game/gameui/uipanel.h"
#include "Strevan/Common/memorystream.h"

#include <algorithm>

namespace {

// An empty read and write stream of no size limit.
MemoryStream SceneBytes()
{
    return MemoryStream(FilePath(""), 0, 0, streamReadable | streamWritable);
}

} // namespace

IPuzzle::IPuzzle()
{
    SetTypeName(u"Puzzle");
}

IPuzzle::~IPuzzle() = default;

void IPuzzle::Create(UIPanel* panel, LayerManager* layerManager)
{
    Load(GetGameState()->GetCurrentScene(), panel);
    layers = layerManager;
    helpText.Stop();
    helpText.SetDepth(helpTextDepth);
    layers->Add(&helpText);
    for (std::int32_t i = 0; i < acts.count; ++i) {
        acts[i].SetDepth(zoneDepth);
        layers->Add(&acts[i]);
    }
}

void IPuzzle::Update(float seconds)
{
    if (!IsActive())
        return;
    GameState& state = *GetGameState();
    for (std::int32_t i = 0; i < acts.count; ++i) {
        InteractionHelper& act = acts[i];
        const InteractionInfo& info = *act.interaction;
        if (info.type == interactionShow && act.IsPlayable())
            state.InteractionComplete(info.scene->name, info.name);
        act.Update(seconds);
    }
    if (state.GetPendingLocation().count > 0)
        helpText.Stop();
    helpText.Update(seconds);
}

void IPuzzle::HandleInput()
{
    if (!IsActive() || !owner)
        return;
    PanelInventory& bar = *owner->GetInventoryPanel();
    // A held item takes the whole frame: hovering and clicking on zones are not reached.
    if (bar.GetHeldItem()) {
        const float x = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
        const float y = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
        const std::optional<HeldItem> item = HeldItemAt(bar, x, y);
        // The argument is false only when UseItem answers dropKeptInHand. If HeldItemAt yields
        // nothing, it is true and UseItem is not called.
        bar.ReturnHeldItem(!item || UseItem(*item) != dropKeptInHand);
        return;
    }
    if (owner->IsBusy())
        return;
    mouse->ClearUnsetCursor();
    HandleHover();
}

bool IPuzzle::PassesInputGuard()
{
    if (!IsActive() || IsSolved())
        return false;
    // Leaving before the base input keeps a click on the mirror from also acting on a zone.
    if (owner && owner->WasButtonClicked(UIPanel::mirrorButton) && GetCurrentProfile()->IsHintReady())
        return false;
    // The qualified name matters: a virtual call would enter the puzzle's own HandleInput, which
    // calls this guard again without end.
    IPuzzle::HandleInput();
    return true;
}

void IPuzzle::LoadState(std::span<std::uint8_t> block)
{
    MemoryStream bytes = SceneBytes();
    GetGameState()->LoadSceneData(GetGameState()->GetCurrentScene(), bytes);
    // Rewinds, so that the read starts at the first saved byte.
    bytes.Seek(0, seekFromStart);
    const auto n = std::min(block.size(), static_cast<std::size_t>(bytes.GetSize()));
    bytes.Read(block.data(), static_cast<std::int32_t>(n));
}

void IPuzzle::SaveState(std::span<const std::uint8_t> block)
{
    MemoryStream bytes = SceneBytes();
    bytes.Write(block.data(), static_cast<std::int32_t>(block.size()));
    GetGameState()->StoreSceneData(GetGameState()->GetCurrentScene(), bytes);
}

bool IPuzzle::PlaySfxOnce(const char* name, float volume, float seconds)
{
    if (CountPlayingSample(name, seconds) != 0)
        return false;
    PlaySfxEx(name, volume, centrePan, 0);
    return true;
}
