/*
 * Chooses the names a player has to find in a built scene, tracks which of their objects are
 * found, and saves and restores that progress. Initialize groups the builder's searchable objects
 * by displayed name, narrows them by the scene's include and exclude lists and the names searched
 * for earlier, and fills two lists: entries, one per chosen name, and objects, each tied to its
 * entry by index. Found updates both lists, and the queries read them. Load does not restore the
 * displayed names, so Initialize has to run after it; it fills them in, or chooses afresh if the
 * saved search does not fit the builder.
 */
#include "Game/core/hobsearch.h"

#include "Game/core/gamestate.h"
#include "Game/core/scenebuilder.h"
#include "Game/core/streamfields.h"
#include "Game/core/xmlattributes.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Common/shufflearray.h"
#include "Strevan/Common/stringconversion.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Common/xmlnode.h"
#include "Strevan/Resources/itexture.h"
#include "Strevan/Resources/maskresource.h"

#include <unordered_map>
#include <vector>

namespace {

// Bytes of an entry: three texts of at least a count each, the name id and held.
constexpr std::int32_t minimumEntrySize = 5 * 4;

// A name that may be searched for, with the number of objects that bear it.
struct Candidate {
    // Taken from the first object that bears the name; the entry's image names come from it.
    std::int32_t imageId;
    std::int32_t nameId;
    std::int32_t count;
    // The name is on the include list: history cannot remove it, and it may be swapped in when the
    // shuffle leaves it out.
    bool included;
    const WideString* displayName; // the builder's name record
};

bool Holds(const MemObjPoolFixed<WideString>& list, const WideString& name)
{
    for (std::int32_t i = 0; i < list.count; ++i)
        if (list[i].Equals(name))
            return true;
    return false;
}

// The expanded "object" attribute of every element on the path below the scene's
// element; empty attributes are left out.
void CollectObjectNames(const XmlNode* sceneElement, const char16_t* path, MemObjPoolFixed<WideString>& list)
{
    // A scene without an element leaves the list as it is, so nothing is included or excluded by
    // name.
    if (!sceneElement)
        return;
    MemPodPool<XmlNode*> elements;
    sceneElement->FindChildren(path, elements);
    for (std::int32_t i = 0; i < elements.count; ++i) {
        const char16_t* object = AttributeText(elements[i], u"object");
        if (object[0] != 0)
            ExpandStringVar(object, *list.Add());
    }
}

void ResourceName(const IResource* resource, WideString& out)
{
    out.Assign(u"");
    if (resource)
        NarrowToWide(NarrowString(resource->GetName()), out);
}

// As play leaves a search: every entry counts the objects of it not yet found, and
// the objects of one image are found together.
bool IsConsistent(const MemObjPoolFixed<ItemInfo>& entries, const MemObjPoolFixed<HobSearchObject>& objects)
{
    std::vector<std::int32_t> toFind(static_cast<std::size_t>(entries.count), 0);
    std::unordered_map<std::int32_t, bool> foundByImage;
    for (std::int32_t i = 0; i < objects.count; ++i) {
        const HobSearchObject& stored = objects[i];
        // The index is used unchecked here; Load rejects entries out of range before it calls this
        // function.
        if (!stored.found)
            ++toFind[static_cast<std::size_t>(stored.entryIndex)];
        // The first object of an image sets the expected flag, and a later one that differs makes
        // the search inconsistent.
        const auto [image, added] = foundByImage.try_emplace(stored.object.imageId, stored.found);
        if (!added && image->second != stored.found)
            return false;
    }
    for (std::int32_t i = 0; i < entries.count; ++i)
        if (entries[i].inventorySlot < 0 || entries[i].held != toFind[static_cast<std::size_t>(i)])
            return false;
    return true;
}

// The saved search names the builder's name records and images.
bool FitsBuilder(const HobSearch& search, const SceneBuilder& builder)
{
    // Only the upper bound needs a test: Load has already refused negative slots, and Initialize
    // takes them from the builder's objects.
    for (std::int32_t i = 0; i < search.entries.count; ++i)
        if (search.entries[i].inventorySlot >= builder.names.count)
            return false;
    for (std::int32_t i = 0; i < search.objects.count; ++i)
        if (search.objects[i].object.imageId < 0 || search.objects[i].object.imageId >= builder.images.count)
            return false;
    return true;
}

// Closes the gap and keeps the order of the rest. Only pointers move; the candidate records stay
// where they are.
void RemoveAt(MemPodPool<Candidate*>& list, std::int32_t i)
{
    for (std::int32_t j = i + 1; j < list.count; ++j)
        list[j - 1] = list[j];
    --list.count;
}

} // namespace

void HobSearch::Initialize(std::int32_t size, SceneBuilder& builder)
{
    if (size < 1)
        RaiseError("HobSearch::Initialize > Invalid search size.", gameDataSource, 931);
    // A saved search made for another scene file is chosen afresh.
    if (initialised && !FitsBuilder(*this, builder))
        Clear();
    // A search in progress keeps its entries and found flags, whatever the size asked for. Only
    // the displayed names are read again, because Save does not write them.
    if (initialised) {
        for (std::int32_t i = 0; i < entries.count; ++i) {
            ItemInfo& entry = entries[i];
            entry.singular.Assign(builder.GetSingular(entry.inventorySlot)->singular);
            entry.plural.Assign(builder.GetPlural(entry.inventorySlot));
        }
        return;
    }
    entries.Clear();
    objects.Clear();
    const SceneInfo* scene = builder.scene;
    if (!scene)
        return; // an empty builder has nothing to search for

    MemObjPoolFixed<WideString> includes, excludes;
    CollectObjectNames(scene->element, u"data/include", includes);
    CollectObjectNames(scene->element, u"data/exclude", excludes);

    MemObjPoolFixed<Candidate> candidateRecords;
    MemPodPool<Candidate*> candidates;
    for (std::int32_t i = 0; i < builder.objects.count; ++i) {
        const SceneObject& object = builder.objects[i];
        if (!(object.flags & sceneObjectSearchable))
            continue;
        const WideString& displayName = builder.GetSingular(object.nameId)->singular;
        if (Holds(excludes, displayName))
            continue;
        // Objects are grouped by the displayed text, not by name id: two ids that show the same
        // text become one candidate with a count of 2.
        Candidate* same = nullptr;
        for (std::int32_t j = 0; j < candidates.count && !same; ++j)
            if (candidates[j]->displayName->Equals(displayName))
                same = candidates[j];
        if (same)
            ++same->count;
        else
            candidates.PushBack(candidateRecords.AddCopy(
                Candidate{object.imageId, object.nameId, 1, Holds(includes, displayName), &displayName}));
    }

    GameState& state = *GetGameState();
    MemObjPoolFixed<WideString> history;
    state.GetSearchHistory(scene->path, history);
    // Stops as soon as size candidates remain, so history never makes the list too short. With a
    // size of 12, 15 candidates and 5 of them in the history, only the first 3 of those go. After
    // a removal i stays, since the next candidate has moved into its place.
    for (std::int32_t i = 0; candidates.count > size && i < candidates.count;) {
        if (!candidates[i]->included && Holds(history, *candidates[i]->displayName))
            RemoveAt(candidates, i);
        else
            ++i;
    }
    // Initialised stays false here, so a later call tries again.
    if (candidates.count == 0)
        return;

    ShuffleArray(globalRng, candidates, candidateShufflePasses);
    // The first included candidate beyond the cut replaces a random one before it: with a size of
    // 10, one at index 13 lands in 0 to 9. Its old place is never read below, so it does not
    // appear twice. At most one is moved this way.
    for (std::int32_t i = size; i < candidates.count; ++i)
        if (candidates[i]->included) {
            candidates[globalRng.RandomRange(0, size - 1)] = candidates[i];
            break;
        }

    MemObjPoolFixed<WideString> chosenNames;
    // With fewer candidates than size, the search is simply shorter.
    for (std::int32_t i = 0; i < candidates.count && entries.count < size; ++i) {
        const Candidate& candidate = *candidates[i];
        const SceneImage& image = *builder.GetSearchImage(candidate.imageId);
        const SceneName& names = *builder.GetSingular(candidate.nameId);
        ItemInfo& entry = *entries.Add();
        ResourceName(image.backgroundImage, entry.name);
        ResourceName(image.foregroundImage, entry.key);
        ResourceName(image.foregroundMask, entry.maskName);
        entry.singular.Assign(names.singular);
        entry.plural.Assign(names.plural);
        entry.held = candidate.count;
        entry.maxCount = entry.usesPerItem = entry.remainingUses = 1;
        // In a search this field holds the name id, with which the displayed names are looked up
        // again after a load.
        entry.inventorySlot = candidate.nameId;
        entry.type = itemInventory;
        chosenNames.AddCopy(entry.singular);
    }
    // Stored under the scene's path, so the next search there prefers other names.
    state.AddSearchHistory(scene->path, chosenNames);

    // Matches by displayed text, as the grouping did, so each entry gets as many objects as its
    // held count. IsConsistent relies on that equality.
    for (std::int32_t e = 0; e < entries.count; ++e)
        for (std::int32_t i = 0; i < builder.objects.count; ++i) {
            const SceneObject& object = builder.objects[i];
            if ((object.flags & sceneObjectSearchable) &&
                builder.GetSingular(object.nameId)->singular.Equals(entries[e].singular))
                objects.AddCopy(HobSearchObject{object, e, false, false});
        }
    initialised = entries.count > 0;
}

// Every stored object of the same image is found at once, and each lowers its entry: an image used
// by two objects takes held from 3 to 1. An image outside the search changes nothing.
void HobSearch::Found(const SceneObject& object, bool shown)
{
    for (std::int32_t i = 0; i < objects.count; ++i) {
        HobSearchObject& stored = objects[i];
        if (stored.object.imageId != object.imageId)
            continue;
        stored.found = true;
        stored.shown = shown;
        ItemInfo& entry = entries[stored.entryIndex];
        if (entry.held <= 0)
            RaiseError("HobSearch::Found > item count already zero.", gameDataSource, 1469);
        --entry.held;
    }
}

// The first object can answer for its image because Found marks all objects of an image together.
const HobSearchObject* HobSearch::FirstOfImage(std::int32_t imageId) const
{
    for (std::int32_t i = 0; i < objects.count; ++i)
        if (objects[i].object.imageId == imageId)
            return &objects[i];
    return nullptr;
}

bool HobSearch::Contains(const SceneObject& object) const
{
    return FirstOfImage(object.imageId) != nullptr;
}

bool HobSearch::IsFound(const SceneObject& object) const
{
    const HobSearchObject* stored = FirstOfImage(object.imageId);
    return stored && stored->found;
}

bool HobSearch::IsFoundAndShown(const SceneObject& object) const
{
    const HobSearchObject* stored = FirstOfImage(object.imageId);
    return stored && stored->found && stored->shown;
}

// A name counts once its last object is found: an entry that began with 2 objects and has 1 left
// is not counted.
std::int32_t HobSearch::CountFoundEntries() const
{
    std::int32_t found = 0;
    for (std::int32_t i = 0; i < entries.count; ++i)
        if (entries[i].held <= 0)
            ++found;
    return found;
}

// Leaves the search history in the game state alone, so the next Initialize still takes it into
// account.
void HobSearch::Clear()
{
    initialised = false;
    entries.Clear();
    objects.Clear();
}

// Load reads the fields in this same order, so a change here needs the same change there. Values
// that are the same for every entry are not written; Load sets them itself.
void HobSearch::Save(IIOStream& out) const
{
    FieldWriter writer(out);
    writer.Int32(entries.count);
    for (std::int32_t i = 0; i < entries.count; ++i) {
        const ItemInfo& entry = entries[i];
        writer.Text(entry.name);
        writer.Text(entry.key);
        writer.Text(entry.maskName);
        writer.Int32(entry.inventorySlot);
        writer.Int32(entry.held);
    }
    writer.Int32(objects.count);
    for (std::int32_t i = 0; i < objects.count; ++i) {
        const HobSearchObject& stored = objects[i];
        stored.object.Write(writer);
        writer.Int32(stored.entryIndex);
        writer.Flag(stored.found);
        writer.Flag(stored.shown);
        const std::uint8_t padding[2] = {0, 0};
        writer.Bytes(padding, 2);
    }
}

bool HobSearch::Load(IIOStream& in)
{
    Clear();
    FieldReader reader(in);
    const std::int32_t entryCount = reader.Count(minimumEntrySize);
    for (std::int32_t i = 0; i < entryCount && !reader.Failed(); ++i) {
        ItemInfo& entry = *entries.Add();
        reader.Text(entry.name);
        reader.Text(entry.key);
        reader.Text(entry.maskName);
        entry.inventorySlot = reader.Int32();
        entry.held = reader.Int32();
        entry.maxCount = entry.usesPerItem = entry.remainingUses = 1;
    }
    const std::int32_t objectCount = reader.Count(storedObjectSize);
    for (std::int32_t i = 0; i < objectCount && !reader.Failed(); ++i) {
        HobSearchObject& stored = *objects.Add();
        stored.object.Read(reader);
        stored.entryIndex = reader.Int32();
        stored.found = reader.Flag();
        stored.shown = reader.Flag();
        std::uint8_t padding[2];
        reader.Bytes(padding, 2);
        // IsConsistent and Found index the entries with this value, so one out of range fails the
        // load.
        if (stored.entryIndex < 0 || stored.entryIndex >= entries.count)
            reader.Fail();
    }
    // The failure test comes first so that IsConsistent never sees a bad index. A rejected search
    // is emptied, so no half-read one remains.
    if (reader.Failed() || !IsConsistent(entries, objects)) {
        Clear();
        return false;
    }
    // A saved search without entries loads successfully but stays uninitialised, so Initialize
    // will choose one.
    initialised = entries.count > 0;
    return true;
}
