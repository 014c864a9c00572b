#pragma once
// The records of a game state: the definition of one adventure as read from its
// document, with the player's progress in the same records. Pools own the records and
// never move them, so the game keeps plain pointers to them.
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/memorystream.h"
#include "Strevan/Common/narrowstring.h"
#include "Strevan/Common/rect.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

class XmlNode;
struct SceneInfo;

// Scene kinds.
inline constexpr std::int32_t sceneKindNavigation = 1;
inline constexpr std::int32_t sceneKindHiddenObject = 2;
inline constexpr std::int32_t sceneKindPuzzle = 3;
inline constexpr std::int32_t sceneKindAction = 4;
inline constexpr std::int32_t sceneKindZoom = 5;
inline constexpr std::int32_t sceneKindCutscene = 6; // also the "effects" scenes

// Interaction types.
inline constexpr std::int32_t interactionNone = 0;
inline constexpr std::int32_t interactionShow = 1;
inline constexpr std::int32_t interactionHover = 2;
inline constexpr std::int32_t interactionClick = 3;
inline constexpr std::int32_t interactionDrop = 4;
inline constexpr std::int32_t interactionEvent = 5;
inline constexpr std::int32_t interactionCustom = 6;

// Condition kinds.
inline constexpr std::int32_t conditionEvent = 0;
inline constexpr std::int32_t conditionItem = 1;
inline constexpr std::int32_t conditionChapter = 4;  // requirements only
inline constexpr std::int32_t conditionNavigate = 5; // awards only

// Item types.
inline constexpr std::int32_t itemInventory = 0;
inline constexpr std::int32_t itemEvidence = 1;
inline constexpr std::int32_t itemElement = 2;

// Cursor numbers.
inline constexpr std::int32_t cursorDefault = 0;
inline constexpr std::int32_t cursorArrow = 2;
inline constexpr std::int32_t cursorInteract = 3;
inline constexpr std::int32_t cursorHover = 4;
inline constexpr std::int32_t cursorSearch = 5;
inline constexpr std::int32_t cursorPickup = 6;
inline constexpr std::int32_t cursorNavNorth = 7; // 7 to 14 clockwise: n, ne, e, se, s, sw, w, nw
inline constexpr std::int32_t cursorQuest = 15;
inline constexpr std::int32_t cursorAttack = 16;
inline constexpr std::int32_t cursorInvalid = 17;

// A named flag of the story; starts unset.
struct EventFlag {
    WideString name;
    bool set = false;
};

// An inventory item. A hidden-object search uses the same record for its entries.
struct ItemInfo {
    WideString name;
    WideString key;      // the same text, the item map's key
    WideString maskName; // "mask.<name>"
    WideString singular;
    WideString plural;
    std::int32_t held = 0; // ceiling(remaining uses / uses per item)
    std::int32_t maxCount = 0;
    std::int32_t usesPerItem = 0;
    std::int32_t remainingUses = 0;
    std::int32_t inventorySlot = 0; // index in the ordered inventory while held
    std::int32_t acquired = 0;      // items ever acquired
    std::int32_t awardable = 0;     // items all the definition's awards give together
    std::int32_t type = itemInventory;

    // held := remaining uses / uses per item, rounded up; an item without uses per
    // item holds nothing and has no uses.
    void UpdateHeld()
    {
        if (usesPerItem > 0) {
            held = remainingUses / usesPerItem + (remainingUses % usesPerItem != 0 ? 1 : 0);
        } else {
            usesPerItem = 0;
            remainingUses = 0;
            held = 0;
        }
    }
};

// One requirement or award.
struct Condition {
    std::int32_t kind = conditionEvent;
    WideString name;
    std::int32_t count = 0;
    bool lock = false;  // requirements: takes part in the availability test
    bool taken = false; // awards: the effect was given
};

// How a scene leads to a scene nested in it.
struct SceneLink {
    WideString name;
    std::int32_t kind = 0;
    std::int32_t directorScene = 0;
    WideString mask;
    Rect zone;
    NarrowString travelSound;
    std::int32_t cursor = cursorDefault;
};

struct InteractionInfo {
    SceneInfo* scene = nullptr;
    XmlNode* element = nullptr;
    std::int32_t type = interactionNone;
    WideString name;
    WideString eventOrItem; // the event of an event interaction, else the item
    WideString focusEvent;
    WideString mask;
    WideString sound;
    Rect zone;
    float origin[2] = {0, 0};
    std::int32_t cursor = cursorDefault;
    std::int32_t count = 0;
    std::int32_t level = 0;
    std::int32_t objective = -1;
    std::int32_t glintLevel = 0;
    bool locked = false;
    bool done = false;
    bool release = false;
    MemObjPoolFixed<Condition> requirements;
    MemObjPoolFixed<Condition> awards;
};

struct SceneInfo {
    WideString name;
    std::int32_t directorScene = 0;
    std::int32_t kind = 0;
    Rect zone;       // by which the enclosing scene leads here
    WideString mask; // of that zone
    float depth = 0;
    std::int32_t chapter = 0;
    std::int32_t objective = -1;
    std::int32_t visits = 0;
    std::int32_t glintLevel = 0;
    bool locked = false;
    bool complete = false;
    bool hiddenObject = false;
    XmlNode* element = nullptr;
    WideString path; // the resource folder below "Resources/"
    WideString ambience;
    MemObjPoolFixed<SceneLink> links;
    MemoryStream privateData{FilePath(""), 0, 0, streamReadable | streamWritable};
    MemObjPoolFixed<Condition> requirements;
    MemObjPoolFixed<Condition> awards;
    MemObjPoolFixed<InteractionInfo> interactions;
};

// An inventory award waiting to be picked up.
struct ItemPickup {
    WideString scene;
    WideString interaction; // empty for an award of the scene itself
    WideString item;
    WideString mask; // of the zone the item flies from
    Rect zone;       // where the item starts on screen
};
