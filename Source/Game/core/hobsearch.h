#pragma once
// The hidden-object search of one scene, kept in the game state: the entries the
// player has to find and the scene objects behind them, saved with the progress.
#include "Game/core/gamerecords.h"
#include "Game/core/sceneobject.h"
#include "Strevan/Common/iiostream.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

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

    void Clear();
    void Save(IIOStream& out) const;
    // Replaces the search by the stored one. False when the stream ends early, a count
    // does not fit in it or an object names no entry; the search is then cleared.
    bool Load(IIOStream& in);
};

// The names shown in the last searches of one scene, oldest first.
struct HobSearchGroup {
    WideString key; // the scene's path
    MemObjPoolFixed<WideString> names;
};
