#pragma once
// The hidden-object search of one scene, kept in the game state: the entries the
// player has to find and the scene objects behind them, saved with the progress.
#include "Game/core/gamerecords.h"
#include "Game/core/sceneobject.h"
#include "Strevan/Common/iiostream.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

class SceneBuilder;

struct HobSearchObject {
    SceneObject object;
    std::int32_t entryIndex = 0;
    bool found = false;
    bool shown = false;
};

class HobSearch {
public:
    // Bytes of one saved search object: the scene object, entry index, found, shown
    // and two bytes of padding.
    static constexpr std::int32_t storedObjectSize = SceneObject::storedSize + 8;

    bool initialised = false;
    // One entry per name to find: name, key and mask name are the background image,
    // foreground image and foreground mask resource names; held counts the objects
    // still to find; the inventory slot is the name id.
    MemObjPoolFixed<ItemInfo> entries;
    MemObjPoolFixed<HobSearchObject> objects;

    // Chooses up to size entries among the builder's searchable objects, at random on
    // the global generator, keeping the scene's included names and leaving out its
    // excluded ones and, while there are more than enough, the names of its last
    // searches; the chosen names join that history. A search chosen already (or
    // loaded) only takes its display names from the builder again; a loaded one whose
    // names or images the builder does not have is chosen afresh. Raises for a size
    // below 1.
    void Initialize(std::int32_t size, SceneBuilder& builder);
    // Marks every search object of the object's image found and counts each off its
    // entry; raises for an entry with nothing left to find (callers check IsFound).
    void Found(const SceneObject& object, bool shown);
    // Of the object's image.
    bool Contains(const SceneObject& object) const;
    // The first search object of the object's image; false without one.
    bool IsFound(const SceneObject& object) const;
    bool IsFoundAndShown(const SceneObject& object) const;
    // Entries with nothing left to find.
    std::int32_t CountFoundEntries() const;
    // i is not checked.
    ItemInfo* GetEntry(std::int32_t i) { return &entries[i]; }

    void Clear();
    void Save(IIOStream& out) const;
    // Replaces the search by the stored one. False when the stream ends early, a count
    // does not fit in it, an object names no entry, or the entries' counts and found
    // flags are not as play leaves them; the search is then cleared.
    bool Load(IIOStream& in);

private:
    static constexpr int candidateShufflePasses = 7;

    const HobSearchObject* FirstOfImage(std::int32_t imageId) const;
};

// The names shown in the last searches of one scene, oldest first.
struct HobSearchGroup {
    WideString key; // the scene's path
    MemObjPoolFixed<WideString> names;
};
