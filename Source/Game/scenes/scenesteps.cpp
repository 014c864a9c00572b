/*
 * Carries out steps that game scenes share: items just awarded go into the inventory and fly into
 * the bar, fresh journal entries are announced, and travel is requested when a scene is left or a
 * mode begins. The functions keep no data of their own. They work on the current GameState and
 * PlayerProfile, and what the player sees goes through the UIPanel that is passed in.
 */
#include "Game/scenes/scenesteps.h"

#include "Game/core/gamestate.h"
#include "Game/core/players.h"
#include "Game/core/sceneref.h"
#include "Game/gameui/uipanel.h"
#include "Strevan/Resources/itexture.h"
#include "Strevan/Resources/maskresource.h"
#include "Strevan/Resources/resourceloader.h"

namespace {

// The middle of the zone's image when the pickup names one that is loaded, else of its
// rectangle.
void StartPoint(const ItemPickup& pickup, float& x, float& y)
{
    // The image's offsets count from the zone's corner: zone x 100, mask left 10 and width 40 give
    // 100 + 10 + 20 = 130.
    x = static_cast<float>(pickup.zone.x);
    y = static_cast<float>(pickup.zone.y);
    const auto* mask = pickup.mask.count > 0
        ? dynamic_cast<MaskResource*>(ResourceLoader::Instance()->FindByWideName(pickup.mask.data))
        : nullptr;
    if (mask) {
        x += static_cast<float>(mask->left) + static_cast<float>(mask->width) / 2;
        y += static_cast<float>(mask->top) + static_cast<float>(mask->height) / 2;
        return;
    }
    x += static_cast<float>(pickup.zone.width) / 2;
    y += static_cast<float>(pickup.zone.height) / 2;
}

} // namespace

void TakePendingPickups(UIPanel& panel, MemObjPoolFixed<ItemPickup>& pickups)
{
    GameState& state = *GetGameState();
    pickups.Clear();
    state.CollectPendingPickups(state.GetCurrentScene(), pickups);
    ResourceLoader& loader = *ResourceLoader::Instance();
    for (std::int32_t i = 0; i < pickups.count; ++i) {
        const ItemPickup& pickup = pickups[i];
        // Acquired before the lookup, so an item FindItem does not know still reaches the state
        // and only its flight is left out.
        state.AcquireItem(pickup);
        if (!state.FindItem(pickup.item))
            continue;
        PanelInventorySlot acquired;
        acquired.name.Assign(pickup.item);
        acquired.image = loader.FindPictureByWideName(pickup.item.data);
        WideString maskName(u"mask.");
        maskName.Append(pickup.item);
        acquired.mask = dynamic_cast<MaskResource*>(loader.FindByWideName(maskName.data));
        acquired.scale = 1;
        StartPoint(pickup, acquired.x, acquired.y);
        panel.OnItemAcquired(acquired);
    }
}

void NoteNewJournalEntries(UIPanel& panel, float secondsInScene)
{
    PlayerProfile& profile = *GetCurrentProfile();
    const std::int32_t unlocked = GetGameState()->GetJournalEntryCount();
    if (profile.GetJournalEntriesKnown() >= unlocked || secondsInScene <= journalNoteDelay)
        return;
    // The whole count is stored, so three entries unlocked together bring one note and the next
    // frame finds nothing new.
    profile.SetJournalEntriesKnown(unlocked);
    panel.ShowJournalNote();
}

void TravelBack()
{
    GameState& game = *GetGameState();
    if (GetPreviousSceneRef().scene == sceneExtras)
        PostSceneRequest(SceneRefExtras);
    else if (game.GetPendingLocation().count == 0)
        RequestNavigation(game.GetNavLocation());
}

void ResumeOrStartOver(std::uint8_t ProfileStats::*completed, const char16_t* firstScene)
{
    PlayerProfile& profile = *GetCurrentProfile();
    GameState& game = *GetGameState();
    ProfileStats& stats = *profile.GetStats();
    if (stats.*completed == 1) {
        stats.*completed = 0;
        profile.ResetStats(0);
        game.Reset();
    }
    // Read after the reset above, so a finished mode goes by the location that the reset leaves;
    // an empty one means firstScene.
    const WideString& saved = game.GetNavLocation();
    RequestNavigation(saved.count > 0 ? saved : WideString(firstScene));
}
