#include "Game/core/hobsearch.h"

#include "Game/core/streamfields.h"

namespace {
// Bytes of an entry: three texts of at least a count each, the name id and held.
constexpr std::int32_t minimumEntrySize = 5 * 4;
} // namespace

void HobSearch::Clear()
{
    initialised = false;
    entries.Clear();
    objects.Clear();
}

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
        if (stored.entryIndex < 0 || stored.entryIndex >= entries.count)
            reader.Fail();
    }
    if (reader.Failed()) {
        Clear();
        return false;
    }
    initialised = entries.count > 0;
    return true;
}
