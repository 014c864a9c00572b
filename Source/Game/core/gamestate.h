#pragma once
// One game mode's adventure: its definition, read once from the document
// "xml_game_<mode>", and the player's progress through it, kept in the same records.
#include "Game/core/gamerecords.h"
#include "Game/core/hobsearch.h"
#include "Strevan/Common/hashmap.h"
#include "Strevan/Common/iiostream.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/memorystream.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/widestring.h"
#include "Strevan/Common/xmldocument.h"

#include <cstdint>

inline constexpr const char* gameDataSource = "Source/Game/gamedata";

class GameState {
public:
    struct Chapter {
        MemObjPoolFixed<WideString> locations;
        MemObjPoolFixed<WideString> evidence;
    };
    struct Combination {
        WideString first;
        WideString second;
        std::int32_t itemIndex = 0;
    };

    static constexpr std::int32_t digestSize = 20;
    static constexpr std::int32_t maxSearchHistory = 24;
    // Most uses per item, items one award gives or one drop consumes, and items of one
    // name that all the awards of a definition give together.
    static constexpr std::int32_t maxItemCount = 1000;
    // Visits of one scene and acquisitions of one item are counted up to here.
    static constexpr std::int32_t maxVisits = 1000000;
    static constexpr std::int32_t maxAcquired = 1000000;

    bool loaded = false; // a definition with "game/scenes" was read
    std::int32_t chapter = 0;
    std::uint8_t digest[digestSize] = {}; // SHA-1 of the definition document
    WideString currentScene;
    WideString pendingTarget; // the scene a navigation is under way to
    WideString location;      // the last navigation scene entered
    XmlDocument definition;
    WideString definitionName; // the document's resource name, for load errors
    MemObjPoolFixed<Chapter> chapters;
    MemObjPoolFixed<SceneInfo> scenes; // a scene before the scenes nested in it
    MemObjPoolFixed<HobSearch> hobSearches;
    MemObjPoolFixed<EventFlag> events; // in order of registration
    MemObjPoolFixed<ItemInfo> items;
    MemObjPoolFixed<Combination> combinations;
    MemObjPoolFixed<HobSearchGroup> searchHistory;
    MemObjPoolFixed<WideString> journal; // in order of unlocking
    MemPodPool<ItemInfo*> inventory;
    HashMap<WideString, SceneInfo*> sceneMap{128};
    HashMap<WideString, HobSearch*> hobSearchMap{128};
    HashMap<WideString, EventFlag*> eventMap{256};
    HashMap<WideString, ItemInfo*> itemMap{128};
    HashMap<WideString, std::int32_t> objectiveMap{64}; // index in "game/objectives"

    GameState() = default;
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    // The definition. A missing document leaves the state not loaded; a damaged one
    // throws its "Parse Error > ..." Exception.
    void LoadDefinition(const char* mode);
    bool IsLoaded() const { return loaded; }
    XmlDocument& GetDefinition() { return definition; }
    void ParseScene(SceneInfo* parent, XmlNode* element);
    // Registers an event once, in order of first appearance.
    void AddEvent(const WideString& name);
    static std::int32_t CursorFromName(const WideString& name);
    static void ReadRect(XmlNode* element, Rect& out);

    // Events.
    bool IsEventSet(const WideString& name) const;
    // Refreshes when an event changes.
    void SetEvent(const WideString& name, bool value);

    // Items and inventory.
    std::int32_t GetItemCount(const WideString& name) const;
    ItemInfo* FindItem(const WideString& name) const;
    void GetItems(MemPodPool<ItemInfo*>& list);
    void GetInventory(MemPodPool<ItemInfo*>& list);
    void ItemUsed(const WideString& name);
    void AcquireItem(const ItemPickup& pickup);
    // The items acquired: their uses, and the next inventory slot for one newly held;
    // none past maxAcquired.
    void AddItems(ItemInfo& item, std::int32_t count);
    // Appends the inventory awards of the scene and of the scenes it links to that wait
    // to be picked up.
    void CollectPendingPickups(const WideString& scene, MemObjPoolFixed<ItemPickup>& list);

    // Scenes and interactions.
    WideString& GetCurrentScene() { return currentScene; }
    WideString& GetPendingLocation() { return pendingTarget; }
    // Raises during a scene change.
    WideString& GetNavLocation();
    SceneInfo* GetCurrentSceneInfo() const { return FindScene(currentScene); }
    SceneInfo* FindScene(const WideString& name) const;
    // The first interaction of that name in the scene.
    InteractionInfo* FindInteraction(const WideString& scene, const WideString& name) const;
    // The scene's interactions, then those of the scenes it links to that are not
    // navigation scenes, recursively.
    void CollectInteractions(const WideString& scene, MemPodPool<InteractionInfo*>& list) const;
    HobSearch* FindHobSearch(const WideString& scene) const;
    bool InteractionAwardsItem(const WideString& scene, const WideString& interaction) const;
    // Where the scene's zones are shown from (a zoom window's position).
    void SetInteractionOrigin(const WideString& scene, const float origin[2]);
    void CountVisit(const WideString& scene);
    void SceneComplete(const WideString& scene);
    void InteractionComplete(const WideString& scene, const WideString& interaction);
    // Recomputes the locks from the requirements and unlocks journal entries.
    void Refresh();

    // Navigation.
    void NextLocation(const WideString& target);
    // Makes the pending target the current scene.
    void CommitNavigation();

    // Journal.
    std::int32_t GetJournalEntryCount() const { return journal.count; }
    void GetJournalEntries(MemObjPoolFixed<WideString>& list) const;
    void AddJournalEntry(const WideString& name);

    // Bytes a scene, puzzle or battle keeps for itself.
    void StoreSceneData(const WideString& scene, MemoryStream& data);
    // Appends the scene's bytes at the stream's position.
    void LoadSceneData(const WideString& scene, MemoryStream& out) const;

    // Search history, by scene path.
    void GetSearchHistory(const WideString& key, MemObjPoolFixed<WideString>& list) const;
    // Keeps the newest maxSearchHistory names, or all new ones when they are more.
    void AddSearchHistory(const WideString& key, const MemObjPoolFixed<WideString>& names);

    // Saved progress. Nothing happens while the definition is not loaded.
    void Save(IIOStream& out) const;
    // False when the stream is damaged (it ends early, a count or an inventory slot
    // does not fit): the state is then reset. Progress saved for another definition
    // resets the state as well, and is not damage.
    bool Load(IIOStream& in);
    // The progress of a new game.
    void Reset();

private:
    void ReadItems();
    void ReadChapters();
    void ReadConditions(XmlNode* element, MemObjPoolFixed<Condition>& list);
    // owner names the scene (and interaction) for load errors.
    void ReadAwards(XmlNode* element, MemObjPoolFixed<Condition>& list, const WideString& owner);
    void ReadInteraction(SceneInfo& scene, XmlNode* element);
    bool IsAvailable(const MemObjPoolFixed<Condition>& requirements) const;
    bool JournalEntryUnlocked(XmlNode* entry) const;
    void ApplyAwards(MemObjPoolFixed<Condition>& awards);
    void RemoveFromInventory(ItemInfo& item);
    void AppendPickups(const SceneInfo& scene, MemObjPoolFixed<ItemPickup>& list) const;
};

// Asks the scene director for a scene of the active game state's definition, or for
// the title with "TitleScreen".
void RequestNavigation(const WideString& target);

// The game state of a mode, 0..2.
GameState& GetGameStateOfMode(std::int32_t mode);
// The game state of the current profile's mode; mode 0 while no profile is current.
GameState* GetGameState();
