// The game state at run time: events, items, completion, locks, navigation, journal.
#include "Game/core/gamestate.h"

#include "Game/core/sceneref.h"
#include "Game/core/xmlattributes.h"
#include "Strevan/Common/exception.h"

#include <algorithm>
#include <cstring>

namespace {

// Gives null for an unknown key, so callers need to test only the pointer.
template <class V>
V* Lookup(const HashMap<WideString, V*>& map, const WideString& key)
{
    const std::int32_t entry = map.Find(key);
    return entry == -1 ? nullptr : map.Entry(entry).value;
}

InteractionInfo* FirstInteraction(SceneInfo& scene, const WideString& name)
{
    for (std::int32_t i = 0; i < scene.interactions.count; ++i)
        if (scene.interactions[i].name.Equals(name))
            return &scene.interactions[i];
    return nullptr;
}

bool HasItemAward(const InteractionInfo& interaction)
{
    for (std::int32_t i = 0; i < interaction.awards.count; ++i)
        if (interaction.awards[i].kind == conditionItem)
            return true;
    return false;
}

// Takes the untaken item awards naming the item; returns the items they give.
std::int32_t TakeItemAwards(MemObjPoolFixed<Condition>& awards, const WideString& item)
{
    std::int32_t total = 0;
    for (std::int32_t i = 0; i < awards.count; ++i) {
        Condition& award = awards[i];
        // The taken flag makes an award pay out once: two untaken awards of 2 and 3 give 5, and
        // the same call made again gives 0.
        if (award.kind == conditionItem && !award.taken && award.name.Equals(item)) {
            total += award.count;
            award.taken = true;
        }
    }
    return total;
}

} // namespace

// An event that is not in the map reads as not set.
bool GameState::IsEventSet(const WideString& name) const
{
    const EventFlag* event = Lookup(eventMap, name);
    return event && event->set;
}

void GameState::SetEvent(const WideString& name, bool value)
{
    EventFlag* event = Lookup(eventMap, name);
    // Unknown events are ignored rather than registered, and an unchanged value skips the walk
    // over all scenes in Refresh.
    if (!event || event->set == value)
        return;
    event->set = value;
    Refresh();
}

std::int32_t GameState::GetItemCount(const WideString& name) const
{
    const ItemInfo* item = FindItem(name);
    return item ? item->held : 0;
}

ItemInfo* GameState::FindItem(const WideString& name) const
{
    return Lookup(itemMap, name);
}

// Replaces the list with pointers to the live records, so a change made through them changes the
// state itself.
void GameState::GetItems(MemPodPool<ItemInfo*>& list)
{
    list.count = 0;
    for (std::int32_t i = 0; i < items.count; ++i)
        list.PushBack(&items[i]);
}

void GameState::GetInventory(MemPodPool<ItemInfo*>& list)
{
    list.count = 0;
    for (std::int32_t i = 0; i < inventory.count; ++i)
        list.PushBack(inventory[i]);
}

// Spends one use of the item and takes it out of the inventory when none is held any more. Locks
// that depend on the item stay as they are until a later Refresh, which InteractionComplete runs
// after its drops.
void GameState::ItemUsed(const WideString& name)
{
    ItemInfo* item = FindItem(name);
    if (!item)
        RaiseError("GameState::ItemUsed > invalid item", gameDataSource, 3111);
    if (item->remainingUses <= 0)
        return; // nothing left to use
    --item->remainingUses;
    item->UpdateHeld();
    if (item->held != 0)
        return;
    // The item's slot and the list must point at each other. This is tested before the removal
    // because RemoveFromInventory shifts memory by that slot without checking it.
    const std::int32_t slot = item->inventorySlot;
    if (slot < 0 || slot >= inventory.count || inventory[slot] != item)
        RaiseError("GameState::ItemUsed > inventory is out of sync.", gameDataSource, 3121);
    RemoveFromInventory(*item);
}

// Needs a valid inventorySlot. With 5 items and slot 1, the 3 pointers after it move down by one;
// for the last slot nothing moves.
void GameState::RemoveFromInventory(ItemInfo& item)
{
    const std::int32_t slot = item.inventorySlot;
    std::memmove(inventory.data + slot, inventory.data + slot + 1,
                 static_cast<std::size_t>(inventory.count - slot - 1) * sizeof(ItemInfo*));
    --inventory.count;
    item.inventorySlot = -1;
    // Each item stores its own index, so the moved ones need new numbers or the check in ItemUsed
    // would raise for them.
    for (std::int32_t i = 0; i < inventory.count; ++i)
        inventory[i]->inventorySlot = i;
}

// Collects what AppendPickups offered: an empty interaction name stands for the scene's own
// awards. An unknown scene or item is ignored.
void GameState::AcquireItem(const ItemPickup& pickup)
{
    SceneInfo* scene = FindScene(pickup.scene);
    ItemInfo* item = FindItem(pickup.item);
    if (!scene || !item)
        return;
    std::int32_t total = 0;
    if (scene->complete && pickup.interaction.count == 0)
        total += TakeItemAwards(scene->awards, pickup.item);
    for (std::int32_t i = 0; i < scene->interactions.count; ++i) {
        InteractionInfo& interaction = scene->interactions[i];
        if (interaction.done && interaction.name.Equals(pickup.interaction))
            total += TakeItemAwards(interaction.awards, pickup.item);
    }
    // A pickup collected before totals 0, so it neither adds items nor causes a Refresh.
    if (total > 0)
        AddItems(*item, total);
}

void GameState::AddItems(ItemInfo& item, std::int32_t count)
{
    // With 999998 already acquired and a count of 5, only 2 are added; at the limit the loop does
    // not run.
    count = std::min(count, maxAcquired - item.acquired);
    // Items are added one at a time so that the held == 1 test sees the first one arrive. Adding
    // them in one step could carry held past 1 and leave the item without a slot.
    for (std::int32_t i = 0; i < count; ++i) {
        item.remainingUses += item.usesPerItem;
        ++item.acquired;
        item.UpdateHeld();
        if (item.held == 1 && item.type == itemInventory) {
            item.inventorySlot = inventory.count;
            inventory.PushBack(&item);
        }
    }
    Refresh();
}

// Only lists the awards: they stay untaken until AcquireItem, so a second call lists them again.
void GameState::AppendPickups(const SceneInfo& scene, MemObjPoolFixed<ItemPickup>& list) const
{
    auto append = [&](const Condition& award, const WideString& interaction, const WideString& mask, Rect zone) {
        ItemPickup& pickup = *list.Add();
        pickup.scene.Assign(scene.name);
        pickup.interaction.Assign(interaction);
        pickup.item.Assign(award.name);
        pickup.mask.Assign(mask);
        pickup.zone = zone;
    };
    if (scene.complete)
        for (std::int32_t i = 0; i < scene.awards.count; ++i)
            if (scene.awards[i].kind == conditionItem && !scene.awards[i].taken)
                append(scene.awards[i], WideString(), scene.mask, scene.zone);
    for (std::int32_t i = 0; i < scene.interactions.count; ++i) {
        const InteractionInfo& interaction = scene.interactions[i];
        if (!interaction.done)
            continue;
        // The zone is copied so that the shift does not build up in the record. Fractions of the
        // origin are cut off: x 40 with origin 10.7 gives 50.
        Rect zone = interaction.zone;
        zone.x += static_cast<int>(interaction.origin[0]);
        zone.y += static_cast<int>(interaction.origin[1]);
        for (std::int32_t j = 0; j < interaction.awards.count; ++j)
            if (interaction.awards[j].kind == conditionItem && !interaction.awards[j].taken)
                append(interaction.awards[j], interaction.name, interaction.mask, zone);
    }
}

// Looks one link deep, whatever the kind of the linked scene, whereas CollectInteractions keeps
// following links. Links to unknown scenes are skipped.
void GameState::CollectPendingPickups(const WideString& scene, MemObjPoolFixed<ItemPickup>& list)
{
    const SceneInfo* info = FindScene(scene);
    if (!info)
        return;
    AppendPickups(*info, list);
    for (std::int32_t i = 0; i < info->links.count; ++i)
        if (const SceneInfo* linked = FindScene(info->links[i].name))
            AppendPickups(*linked, list);
}

// Between NextLocation and CommitNavigation the location may be about to change, so reading it
// raises instead of handing out the old one.
WideString& GameState::GetNavLocation()
{
    if (pendingTarget.count > 0)
        RaiseError("GameState::GetNavLocation > Called in a scene transition", gameDataSource, 2678);
    return location;
}

SceneInfo* GameState::FindScene(const WideString& name) const
{
    return Lookup(sceneMap, name);
}

InteractionInfo* GameState::FindInteraction(const WideString& scene, const WideString& name) const
{
    SceneInfo* info = FindScene(scene);
    return info ? FirstInteraction(*info, name) : nullptr;
}

// The list is not cleared, since the recursion gathers into it. No record is kept of scenes
// already visited, so links between scenes that are not navigation scenes must not form a circle.
void GameState::CollectInteractions(const WideString& scene, MemPodPool<InteractionInfo*>& list) const
{
    SceneInfo* info = FindScene(scene);
    if (!info)
        return;
    for (std::int32_t i = 0; i < info->interactions.count; ++i)
        list.PushBack(&info->interactions[i]);
    for (std::int32_t i = 0; i < info->links.count; ++i)
        if (info->links[i].kind != sceneKindNavigation)
            CollectInteractions(info->links[i].name, list);
}

HobSearch* GameState::FindHobSearch(const WideString& scene) const
{
    return Lookup(hobSearchMap, scene);
}

bool GameState::InteractionAwardsItem(const WideString& scene, const WideString& interaction) const
{
    const InteractionInfo* info = FindInteraction(scene, interaction);
    return info && HasItemAward(*info);
}

// Keeps the shift apart from the zones, so a new position replaces the old one instead of adding
// to it. AppendPickups applies it.
void GameState::SetInteractionOrigin(const WideString& scene, const float origin[2])
{
    if (SceneInfo* info = FindScene(scene))
        for (std::int32_t i = 0; i < info->interactions.count; ++i) {
            info->interactions[i].origin[0] = origin[0];
            info->interactions[i].origin[1] = origin[1];
        }
}

void GameState::CountVisit(const WideString& scene)
{
    SceneInfo* info = FindScene(scene);
    if (info && info->visits < maxVisits)
        ++info->visits;
}

// Sets the flags directly, without SetEvent and its Refresh, so the events of one list take effect
// together. The caller has to Refresh afterwards.
void GameState::ApplyAwards(MemObjPoolFixed<Condition>& awards)
{
    for (std::int32_t i = 0; i < awards.count; ++i) {
        const Condition& award = awards[i];
        if (award.kind == conditionEvent) {
            if (EventFlag* event = Lookup(eventMap, award.name))
                event->set = true;
        } else if (award.kind == conditionNavigate) {
            RequestNavigation(award.name);
        }
        // Item awards wait until the scene collects them.
    }
}

// Completes the remaining interactions first, then grants the scene's own awards. This method and
// InteractionComplete call each other; the complete and done flags end that exchange and keep
// awards from being applied twice.
void GameState::SceneComplete(const WideString& scene)
{
    SceneInfo* info = FindScene(scene);
    if (!info)
        RaiseError("GameState::SceneComplete > invalid scene", gameDataSource, 2812);
    if (info->complete)
        return;
    // Set before the loop, because completing the last interaction calls back into this method,
    // which must then return at once.
    info->complete = true;
    // Navigation scenes stay open after completion. Refresh goes on computing their locks but
    // leaves other completed scenes locked.
    info->locked = info->kind != sceneKindNavigation;
    for (std::int32_t i = 0; i < info->interactions.count; ++i)
        InteractionComplete(info->name, info->interactions[i].name);
    ApplyAwards(info->awards);
    Refresh();
}

void GameState::InteractionComplete(const WideString& scene, const WideString& interaction)
{
    SceneInfo* info = FindScene(scene);
    if (!info)
        RaiseError("GameState::InteractionComplete > invalid scene", gameDataSource, 2733);
    InteractionInfo* target = FirstInteraction(*info, interaction);
    if (!target)
        RaiseError("GameState::InteractionComplete > invalid interaction", gameDataSource, 2748);
    if (target->done)
        return;
    // Refresh may complete further interactions and come back here, so done is set before anything
    // that can call it.
    target->done = true;
    target->locked = true;

    if (target->focusEvent.count > 0) {
        EventFlag* focus = Lookup(eventMap, target->focusEvent);
        if (focus && !focus->set) {
            focus->set = true;
            Refresh();
        }
    }
    // Each call spends one use: a count of 3 spends 3, and calls made after the last use is gone
    // do nothing.
    if (target->type == interactionDrop)
        for (std::int32_t i = 0; i < target->count; ++i)
            ItemUsed(target->eventOrItem);
    ApplyAwards(target->awards);
    Refresh();

    // A nested Refresh may already have completed the scene; SceneComplete then returns without
    // applying its awards again.
    for (std::int32_t i = 0; i < info->interactions.count; ++i)
        if (!info->interactions[i].done)
            return;
    SceneComplete(info->name);
}

// Only requirements marked as lock are tested, and all of those must be met. An empty list is
// therefore available.
bool GameState::IsAvailable(const MemObjPoolFixed<Condition>& requirements) const
{
    for (std::int32_t i = 0; i < requirements.count; ++i) {
        const Condition& requirement = requirements[i];
        if (!requirement.lock)
            continue;
        bool met = true;
        switch (requirement.kind) {
        // The chapter counts from 0 and the requirement from 1, so chapter 0 meets a requirement
        // of 1. The test is for equality: in chapter 1 the same requirement fails.
        case conditionChapter: met = requirement.count == chapter + 1; break;
        case conditionEvent: met = IsEventSet(requirement.name); break;
        case conditionItem: met = GetItemCount(requirement.name) != 0; break;
        default: break;
        }
        if (!met)
            return false;
    }
    return true;
}

// Every "requires" child must hold, and one child may name both an event and an item. An entry
// without such children is unlocked.
bool GameState::JournalEntryUnlocked(XmlNode* entry) const
{
    MemPodPool<XmlNode*> requirements;
    entry->FindChildren(u"requires", requirements);
    for (std::int32_t i = 0; i < requirements.count; ++i) {
        const WideString event(AttributeText(requirements[i], u"event"));
        if (event.count > 0 && !IsEventSet(event))
            return false;
        // A name that matches no item sets no condition. Acquired is compared rather than held, so
        // used-up items still count: with a count of 3, two acquired keep the entry closed.
        const ItemInfo* item = FindItem(WideString(AttributeText(requirements[i], u"inventory")));
        if (item && item->acquired < AttributeInt(requirements[i], u"count", 1))
            return false;
    }
    return true;
}

// Completions come first so that the lock pass sees their events and spent items.
// InteractionComplete calls back into this method; the nesting ends because each completion sets
// another done flag.
void GameState::Refresh()
{
    // Event interactions complete once their event is set.
    for (std::int32_t s = 0; s < scenes.count; ++s) {
        SceneInfo& scene = scenes[s];
        for (std::int32_t i = 0; i < scene.interactions.count; ++i) {
            const InteractionInfo& interaction = scene.interactions[i];
            if (!interaction.done && interaction.type == interactionEvent && IsEventSet(interaction.eventOrItem))
                InteractionComplete(scene.name, interaction.name);
        }
    }

    for (std::int32_t s = 0; s < scenes.count; ++s) {
        SceneInfo& scene = scenes[s];
        if (!scene.complete || scene.kind == sceneKindNavigation)
            scene.locked = !IsAvailable(scene.requirements);

        // Among the interactions with levels, the lowest undone level is open, and so
        // is every level up to the highest done one.
        std::int32_t maxDone = -1;
        // With levels 0 and 2 done and 1, 3 and 4 undone, maxDone is 2 and minOpen is 1: levels 0
        // to 2 are open, 3 and 4 are not. Once 1 is done, 3 opens.
        std::int32_t minOpen = -1;
        for (std::int32_t i = 0; i < scene.interactions.count; ++i) {
            const InteractionInfo& interaction = scene.interactions[i];
            if (interaction.level < 0)
                continue;
            if (interaction.done)
                maxDone = std::max(maxDone, interaction.level);
            else if (minOpen == -1 || interaction.level < minOpen)
                minOpen = interaction.level;
        }
        for (std::int32_t i = 0; i < scene.interactions.count; ++i) {
            InteractionInfo& interaction = scene.interactions[i];
            // A negative level is at most maxDone even when that is still -1, so interactions
            // without a level depend on their requirements alone.
            const bool open = (interaction.level <= maxDone || interaction.level == minOpen)
                && IsAvailable(interaction.requirements);
            if (!interaction.done)
                interaction.locked = !open;
        }
    }

    // Journal entries whose requirements this state meets.
    if (const XmlNode* entries = definition.FindPath(u"game/journal"))
        for (std::int32_t i = 0; i < entries->GetChildCount(); ++i)
            if (JournalEntryUnlocked(entries->GetChild(i)))
                AddJournalEntry(WideString(entries->GetChild(i)->GetName()));
}

void GameState::NextLocation(const WideString& target)
{
    if (pendingTarget.count > 0)
        RaiseError("GameState::NextLocation > Multiple destinations", gameDataSource, 2652);
    pendingTarget.Assign(target);
}

// Clearing the pending target lets NextLocation accept a new one and GetNavLocation answer again.
void GameState::CommitNavigation()
{
    if (pendingTarget.count == 0)
        return;
    currentScene.Assign(pendingTarget);
    pendingTarget.Assign(u"");
    // Entering a scene of another kind changes currentScene, while location still names the
    // navigation scene entered last.
    const SceneInfo* scene = FindScene(currentScene);
    if (scene && scene->kind == sceneKindNavigation)
        location.Assign(currentScene);
}

void GameState::GetJournalEntries(MemObjPoolFixed<WideString>& list) const
{
    list = journal;
}

// Refresh offers every unlocked entry each time, so this test keeps a single copy at its first
// position.
void GameState::AddJournalEntry(const WideString& name)
{
    for (std::int32_t i = 0; i < journal.count; ++i)
        if (journal[i].Equals(name))
            return;
    journal.AddCopy(name);
}

void GameState::StoreSceneData(const WideString& scene, MemoryStream& data)
{
    SceneInfo* info = FindScene(scene);
    if (!info)
        return;
    // Emptied first so that no old tail remains: 10 bytes stored over 40 leave 10.
    info->privateData.SetSize(0);
    info->privateData.Seek(0, seekFromStart);
    info->privateData.Write(data.Bytes(), data.GetSize());
}

void GameState::LoadSceneData(const WideString& scene, MemoryStream& out) const
{
    const SceneInfo* info = FindScene(scene);
    if (info && info->privateData.GetSize() > 0)
        out.Write(info->privateData.Bytes(), info->privateData.GetSize());
}

void GameState::GetSearchHistory(const WideString& key, MemObjPoolFixed<WideString>& list) const
{
    // Cleared first, so a key without history gives an empty list.
    list.Clear();
    for (std::int32_t i = 0; i < searchHistory.count; ++i)
        if (searchHistory[i].key.Equals(key)) {
            list = searchHistory[i].names;
            return;
        }
}

void GameState::AddSearchHistory(const WideString& key, const MemObjPoolFixed<WideString>& names)
{
    HobSearchGroup* group = nullptr;
    for (std::int32_t i = 0; i < searchHistory.count && !group; ++i)
        if (searchHistory[i].key.Equals(key))
            group = &searchHistory[i];
    if (!group) {
        group = searchHistory.Add();
        group->key.Assign(key);
    }
    // Built aside because the old names are read from the group that is overwritten at the end.
    MemObjPoolFixed<WideString> kept;
    const std::int32_t oldCount = group->names.count;
    // With 20 old and 10 new names the copy starts at 6, which keeps 14 + 10 = 24. With 30 new
    // names it starts past the end and no old name is kept.
    for (std::int32_t i = std::max(0, oldCount + names.count - maxSearchHistory); i < oldCount; ++i)
        kept.AddCopy(group->names[i]);
    for (std::int32_t i = 0; i < names.count; ++i)
        kept.AddCopy(names[i]);
    group->names = kept;
}

// The title is posted directly and leaves no pending target; any other target must be a scene of
// the active state.
void RequestNavigation(const WideString& target)
{
    if (target.Equals(u"TitleScreen")) {
        PostSceneRequest(SceneRefTitle);
        return;
    }
    GameState* state = GetGameState();
    const SceneInfo* scene = state->FindScene(target);
    // Tested before NextLocation, so an unknown name leaves no navigation pending.
    if (!scene)
        ThrowFormattedW(u"Navigation Error > Null scene <%ls>", target.data);
    state->NextLocation(target);
    WideString path(u"Resources/");
    path.Append(scene->path);
    PostSceneRequest(SceneRef(scene->directorScene, path.data));
}
