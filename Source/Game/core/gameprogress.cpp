// The saved progress of a game state: written field by field in the order of the
// definition, read back whole or not at all, and the progress of a new game.
#include "Game/core/gamestate.h"

#include "Game/core/streamfields.h"
#include "Strevan/Common/exception.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Least bytes of the repeated records, for checking counts against the bytes left.
constexpr std::int32_t itemSize = 3 * 4;
// A text takes at least 4 bytes, even an empty one, and a history record adds 4 for its count of
// names. With 20 bytes left, at most two history records of 8 bytes can follow, so a damaged count
// can be refused before anything is read for it.
constexpr std::int32_t textSize = 4;
constexpr std::int32_t historyRecordSize = textSize + 4;

// The members stand in stream order. The number held is not stored, because it follows from the
// remaining uses and the definition's uses per item.
struct StoredItem {
    std::int32_t acquired;
    std::int32_t remainingUses;
    std::int32_t slot;
};

struct StoredScene {
    std::int32_t visits = 0;
    bool complete = false;
    bool locked = false;
    bool hiddenObject = false;
    // The award flags of the scene, then per interaction done, locked and its award flags.
    std::vector<std::uint8_t> flags;
    // Null unless the stream marks the scene as hidden-object and not complete; only then does a
    // search record follow the flags.
    std::unique_ptr<HobSearch> search;
    std::vector<std::uint8_t> privateData;
};

// Everything a progress stream holds, read before any of it is applied.
struct StoredProgress {
    WideString location;
    std::vector<std::uint8_t> events;
    std::vector<StoredItem> items;
    std::vector<StoredScene> scenes;
    MemObjPoolFixed<HobSearchGroup> searchHistory;
    MemObjPoolFixed<WideString> journal;
};

// Gives the length of the flag block that Load reads at once, so it must agree with what Save
// writes per scene. Two scene awards and two interactions with one and no awards give 2 + (2 + 1)
// + (2 + 0) = 7.
std::int32_t CountSceneFlags(const SceneInfo& scene)
{
    std::int32_t count = scene.awards.count;
    for (std::int32_t i = 0; i < scene.interactions.count; ++i)
        count += 2 + scene.interactions[i].awards.count;
    return count;
}

bool AnyLock(const MemObjPoolFixed<Condition>& requirements)
{
    for (std::int32_t i = 0; i < requirements.count; ++i)
        if (requirements[i].lock)
            return true;
    return false;
}

void WriteAwardFlags(FieldWriter& out, const MemObjPoolFixed<Condition>& awards)
{
    for (std::int32_t i = 0; i < awards.count; ++i)
        out.Flag(awards[i].taken);
}

// The pointer is taken by reference, so the caller's position moves past the flags used here and
// the next group starts at the right byte.
void ApplyAwardFlags(MemObjPoolFixed<Condition>& awards, const std::uint8_t*& flag)
{
    for (std::int32_t i = 0; i < awards.count; ++i)
        awards[i].taken = *flag++ != 0;
}

// Play adds an item's uses per item for each one acquired, and counts acquisitions up
// to a bound.
bool IsReachable(const StoredItem& stored, const ItemInfo& item)
{
    // The product is taken in 64 bits because it is formed before the stored number has been
    // range-checked, and a damaged value could overflow 32 bits. With 2 acquired at 3 uses each, 0
    // to 6 remaining uses pass.
    const std::int64_t mostUses = std::int64_t{stored.acquired} * std::max(item.usesPerItem, 0);
    return stored.acquired >= 0 && stored.acquired <= GameState::maxAcquired && stored.remainingUses >= 0
        && stored.remainingUses <= mostUses;
}

void ClearPrivateData(SceneInfo& scene)
{
    scene.privateData.SetSize(0);
    scene.privateData.Seek(0, seekFromStart);
}

} // namespace

// Events, items, scenes and interactions are written without counts, since the digest ties the
// stream to a definition that fixes them. Any change of order or width here must be made in Load
// too. Writes nothing when no definition is loaded.
void GameState::Save(IIOStream& out) const
{
    if (!loaded)
        return;
    FieldWriter writer(out);
    writer.Bytes(digest, digestSize);
    writer.Text(location);
    for (std::int32_t i = 0; i < events.count; ++i)
        writer.Flag(events[i].set);
    for (std::int32_t i = 0; i < items.count; ++i) {
        writer.Int32(items[i].acquired);
        writer.Int32(items[i].remainingUses);
        writer.Int32(items[i].inventorySlot);
    }
    for (std::int32_t s = 0; s < scenes.count; ++s) {
        const SceneInfo& scene = scenes[s];
        writer.Int32(scene.visits);
        writer.Flag(scene.complete);
        writer.Flag(scene.locked);
        writer.Flag(scene.hiddenObject);
        WriteAwardFlags(writer, scene.awards);
        for (std::int32_t i = 0; i < scene.interactions.count; ++i) {
            const InteractionInfo& interaction = scene.interactions[i];
            writer.Flag(interaction.done);
            writer.Flag(interaction.locked);
            WriteAwardFlags(writer, interaction.awards);
        }
        // Load decides by the same two flags whether a search follows. If the conditions differed,
        // every later field would be read from the wrong place.
        if (scene.hiddenObject && !scene.complete) {
            const HobSearch* search = FindHobSearch(scene.name);
            if (!search)
                RaiseError("GameState::Save > hob scene does not have an associated search object", gameDataSource,
                           2596);
            search->Save(out);
        }
        // The definition does not fix the size of the private data, so its length goes first.
        writer.Int32(scene.privateData.GetSize());
        writer.Bytes(scene.privateData.Bytes(), scene.privateData.GetSize());
    }
    // The search history and the journal have no size given by the definition, so both carry their
    // counts.
    writer.Int32(searchHistory.count);
    for (std::int32_t i = 0; i < searchHistory.count; ++i) {
        const HobSearchGroup& group = searchHistory[i];
        writer.Text(group.key);
        writer.Int32(group.names.count);
        for (std::int32_t j = 0; j < group.names.count; ++j)
            writer.Text(group.names[j]);
    }
    writer.Int32(journal.count);
    for (std::int32_t i = 0; i < journal.count; ++i)
        writer.Text(journal[i]);
}

// Returns false only for a stream that could not be read or holds impossible values, and the state
// has then been reset, not left as it was. True does not prove that progress was restored: it is
// also returned when no definition is loaded or the digest differs.
bool GameState::Load(IIOStream& in)
{
    if (!loaded)
        return true;
    FieldReader reader(in);
    std::uint8_t storedDigest[digestSize];
    reader.Bytes(storedDigest, digestSize);
    if (reader.Failed()) {
        Reset();
        return false;
    }
    if (std::memcmp(storedDigest, digest, digestSize) != 0) {
        // Saved for another definition: start this one afresh.
        Reset();
        return true;
    }

    StoredProgress stored;
    reader.Text(stored.location);
    // One byte per event, read as a block, which relies on the writer's flags taking a single byte
    // each.
    stored.events.resize(static_cast<std::size_t>(events.count));
    reader.Bytes(stored.events.data(), events.count);

    // Held inventory items must fill the slots 0 .. n-1, each slot once.
    std::vector<bool> slotTaken(static_cast<std::size_t>(items.count), false);
    std::int32_t heldInInventory = 0;
    // Starting at -1 lets an empty inventory pass the test after the loop, as -1 is below a held
    // count of 0.
    std::int32_t highestSlot = -1;
    for (std::int32_t i = 0; i < items.count && !reader.Failed(); ++i) {
        // Braces evaluate the three reads from left to right, which keeps them in stream order;
        // the arguments of an ordinary call would have no such guarantee.
        const StoredItem item{reader.Int32(), reader.Int32(), reader.Int32()};
        stored.items.push_back(item);
        if (!IsReachable(item, items[i])) {
            reader.Fail();
            break;
        }
        // A scratch record works out how many would be held without touching the live item. Four
        // remaining uses at 3 per item count as 2 held.
        ItemInfo held;
        held.usesPerItem = items[i].usesPerItem;
        held.remainingUses = item.remainingUses;
        held.UpdateHeld();
        if (held.held <= 0 || items[i].type != itemInventory)
            continue;
        // The range tests must come before the lookup, since the slot indexes the vector directly.
        if (item.slot < 0 || item.slot >= items.count || slotTaken[static_cast<std::size_t>(item.slot)]) {
            reader.Fail();
            break;
        }
        slotTaken[static_cast<std::size_t>(item.slot)] = true;
        ++heldInInventory;
        highestSlot = std::max(highestSlot, item.slot);
    }
    // The slots are distinct by now, so n of them fill 0 to n-1 exactly when the highest is below
    // n. Slots 0 and 2 give two held and a highest of 2, which fails.
    if (highestSlot >= heldInInventory)
        reader.Fail();

    stored.scenes.resize(static_cast<std::size_t>(scenes.count));
    for (std::int32_t s = 0; s < scenes.count && !reader.Failed(); ++s) {
        const SceneInfo& scene = scenes[s];
        StoredScene& record = stored.scenes[static_cast<std::size_t>(s)];
        record.visits = reader.Int32();
        if (record.visits < 0 || record.visits > maxVisits)
            reader.Fail();
        record.complete = reader.Flag();
        record.locked = reader.Flag();
        record.hiddenObject = reader.Flag();
        const std::int32_t flagCount = CountSceneFlags(scene);
        record.flags.resize(static_cast<std::size_t>(flagCount));
        reader.Bytes(record.flags.data(), flagCount);
        if (record.hiddenObject && !record.complete && !reader.Failed()) {
            // The flag on a scene that has no search is damage like any other.
            if (!FindHobSearch(scene.name)) {
                reader.Fail();
                break;
            }
            // The search is read into an object of its own, so the live one stays unchanged if a
            // later field turns out to be damaged.
            record.search = std::make_unique<HobSearch>();
            if (!record.search->Load(in))
                reader.Fail();
        }
        const std::int32_t size = reader.Count(1);
        if (size > 0) {
            record.privateData.resize(static_cast<std::size_t>(size));
            reader.Bytes(record.privateData.data(), size);
        }
    }

    const std::int32_t groupCount = reader.Count(historyRecordSize);
    for (std::int32_t i = 0; i < groupCount && !reader.Failed(); ++i) {
        HobSearchGroup& group = *stored.searchHistory.Add();
        reader.Text(group.key);
        const std::int32_t nameCount = reader.Count(textSize);
        for (std::int32_t j = 0; j < nameCount && !reader.Failed(); ++j)
            reader.Text(*group.names.Add());
    }
    const std::int32_t journalCount = reader.Count(textSize);
    WideString entry;
    for (std::int32_t i = 0; i < journalCount && !reader.Failed(); ++i) {
        reader.Text(entry);
        // Empty entries are dropped, so the journal may come back shorter than the stored count.
        if (entry.count > 0)
            stored.journal.AddCopy(entry);
    }

    // One test covers all the reading above. Past it, each loop has run to its end, so the stored
    // vectors have an element for every item and scene indexed below.
    if (reader.Failed()) {
        Reset();
        return false;
    }

    // The whole stream was read: apply it.
    pendingTarget.Assign(u"");
    location.Assign(stored.location);
    currentScene.Assign(stored.location);
    for (std::int32_t i = 0; i < events.count; ++i)
        events[i].set = stored.events[static_cast<std::size_t>(i)] != 0;
    inventory.count = 0;
    inventory.Reserve(heldInInventory);
    // The count is set before the slots are filled. The item loop below then puts a pointer in
    // each, which the slot check during reading guarantees.
    inventory.count = heldInInventory;
    for (std::int32_t i = 0; i < items.count; ++i) {
        ItemInfo& item = items[i];
        const StoredItem& record = stored.items[static_cast<std::size_t>(i)];
        item.acquired = record.acquired;
        item.remainingUses = record.remainingUses;
        item.inventorySlot = record.slot;
        item.UpdateHeld();
        if (item.held > 0 && item.type == itemInventory)
            inventory[item.inventorySlot] = &item;
    }
    for (std::int32_t s = 0; s < scenes.count; ++s) {
        SceneInfo& scene = scenes[s];
        StoredScene& record = stored.scenes[static_cast<std::size_t>(s)];
        scene.visits = record.visits;
        scene.complete = record.complete;
        scene.locked = record.locked;
        scene.hiddenObject = record.hiddenObject;
        // Walks the flag block in the order Save wrote it: scene awards, then done, locked and
        // awards for each interaction.
        const std::uint8_t* flag = record.flags.data();
        ApplyAwardFlags(scene.awards, flag);
        for (std::int32_t i = 0; i < scene.interactions.count; ++i) {
            InteractionInfo& interaction = scene.interactions[i];
            interaction.done = *flag++ != 0;
            interaction.locked = *flag++ != 0;
            ApplyAwardFlags(interaction.awards, flag);
        }
        // The lookup cannot fail here, because a search is stored only after the same name was
        // found while reading.
        if (record.search)
            *FindHobSearch(scene.name) = *record.search;
        // Emptied and rewound first, so that the stored bytes replace the old data from offset 0.
        ClearPrivateData(scene);
        scene.privateData.Write(record.privateData.data(), static_cast<std::int32_t>(record.privateData.size()));
    }
    searchHistory = stored.searchHistory;
    journal = stored.journal;
    // Comes last, when all the records hold their new values.
    Refresh();
    return true;
}

// Puts the progress back to that of a new game while keeping the definition. Load also falls back
// on it for damaged streams and for those of another definition.
void GameState::Reset()
{
    if (!loaded)
        return;
    chapter = 0;
    currentScene.Assign(u"");
    pendingTarget.Assign(u"");
    location.Assign(u"");
    // Drops only the pointers; the items themselves belong to their pool and are cleared next.
    inventory.count = 0;
    for (std::int32_t i = 0; i < items.count; ++i) {
        ItemInfo& item = items[i];
        item.held = 0;
        item.inventorySlot = 0;
        item.remainingUses = 0;
        item.acquired = 0;
    }
    for (std::int32_t i = 0; i < events.count; ++i)
        events[i].set = false;
    for (std::int32_t i = 0; i < hobSearches.count; ++i)
        hobSearches[i].Clear();
    auto untake = [](MemObjPoolFixed<Condition>& awards) {
        for (std::int32_t i = 0; i < awards.count; ++i)
            awards[i].taken = false;
    };
    for (std::int32_t s = 0; s < scenes.count; ++s) {
        SceneInfo& scene = scenes[s];
        scene.visits = 0;
        scene.complete = false;
        // The starting lock comes from the definition: a scene with at least one locking
        // requirement begins locked, one with none begins open. Interactions follow the same rule
        // below.
        scene.locked = AnyLock(scene.requirements);
        ClearPrivateData(scene);
        untake(scene.awards);
        for (std::int32_t i = 0; i < scene.interactions.count; ++i) {
            InteractionInfo& interaction = scene.interactions[i];
            interaction.done = false;
            interaction.locked = AnyLock(interaction.requirements);
            untake(interaction.awards);
        }
    }
    searchHistory.Clear();
    journal.Clear();
    Refresh();
}
