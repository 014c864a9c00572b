/*
 * Pins the byte layout of a saved hidden-object search and what loading does with good, empty and
 * damaged bytes. OneOfEach builds a small search, Saved turns a search into bytes through a memory
 * stream, and Loaded reads bytes back, so the tests can compare whole byte vectors or change
 * single bytes. The damaged cases use offsets from the layout that the first test spells out: when
 * the format changes, they must move with it.
 */
#include "Game/core/hobsearch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first whatever the host's byte order: 0x101 becomes 1, 1, 0, 0.
void AppendInt32(Bytes& bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

Bytes Saved(const HobSearch& search)
{
    MemoryStream out(FilePath(""), 0, 0, streamReadable | streamWritable);
    search.Save(out);
    return Bytes(out.Bytes(), out.Bytes() + out.GetSize());
}

// Takes the bytes by value, so the stream works on a copy and the caller's vector stays as it was.
bool Loaded(HobSearch& search, Bytes bytes)
{
    MemoryStream in(bytes.data(), static_cast<std::int32_t>(bytes.size()), streamReadable | streamWritable);
    return search.Load(in);
}

// One entry and one found object with a distinct value in every field.
HobSearch OneOfEach()
{
    HobSearch search;
    search.initialised = true;
    ItemInfo& entry = *search.entries.Add();
    entry.name.Assign(u"bg");
    entry.key.Assign(u"f");
    entry.maskName.Assign(u"");
    entry.inventorySlot = 7;
    entry.held = 0; // its one object is found
    HobSearchObject& stored = *search.objects.Add();
    SceneObject& object = stored.object;
    object.flags = 0x101;
    object.objectIndex = 3;
    object.imageId = 4;
    object.nameId = -1;
    object.bakedX = 1.0f;
    object.bakedY = 2.0f;
    object.z = -1.0f;
    object.x = 0.5f;
    object.y = 4.0f;
    object.fade = 1.0f;
    object.angle = -2.0f;
    object.scaleW = 0.5f;
    object.scaleH = 2.0f;
    object.backgroundRect.Set(1.0f, 2.0f, 4.0f, 0.5f);
    object.foregroundRect.Set(-1.0f, 0.0f, 1.0f, 2.0f);
    stored.entryIndex = 0;
    stored.found = true;
    stored.shown = false;
    return search;
}

TEST(HobSearch, SavedLayout)
{
    // A text is a 32-bit count of UTF-16 units, then the units without a terminator: "bg" takes 4
    // + 4 bytes, "f" 4 + 2 and the empty mask name just its count, 18 in all.
    Bytes expected = {1, 0, 0, 0,                                                       // entries
                      2, 0, 0, 0, 'b', 0, 'g', 0, 1, 0, 0, 0, 'f', 0, 0, 0, 0, 0}; // texts
    AppendInt32(expected, 7); // name id
    AppendInt32(expected, 0); // still to find
    AppendInt32(expected, 1); // objects
    // Floats are stored as their IEEE 754 bits, so -2.0f is 0xC0000000, and the name id -1 is
    // 0xFFFFFFFF.
    for (std::uint32_t field : {0x101u, 3u, 4u, 0xFFFFFFFFu,                        // flags, ids
                                0x3F800000u, 0x40000000u, 0xBF800000u, 0x3F000000u, // baked x, baked y, z, x
                                0x40800000u, 0x3F800000u, 0xC0000000u,              // y, fade, angle
                                0x3F000000u, 0x40000000u,                           // scale
                                0x3F800000u, 0x40000000u, 0x40800000u, 0x3F000000u, // background
                                0xBF800000u, 0x00000000u, 0x3F800000u, 0x40000000u, // foreground
                                0u})                                                // entry index
        AppendInt32(expected, field);
    expected.insert(expected.end(), {1, 0, 0, 0}); // found, shown, padding
    // Entry count 4, texts 18, name id and held 8, object count 4, then one object: 22 fields of 4
    // bytes and the last 4 bytes make 92.
    ASSERT_EQ(expected.size(), 4u + 18 + 8 + 4 + 92);
    EXPECT_EQ(Saved(OneOfEach()), expected);
}

TEST(HobSearch, LoadRestoresTheSavedSearch)
{
    const Bytes saved = Saved(OneOfEach());
    HobSearch search;
    search.objects.Add(); // replaced
    ASSERT_TRUE(Loaded(search, saved));
    EXPECT_TRUE(search.initialised);
    ASSERT_EQ(search.entries.count, 1);
    const ItemInfo& entry = search.entries[0];
    EXPECT_TRUE(entry.name.Equals(u"bg"));
    EXPECT_TRUE(entry.key.Equals(u"f"));
    EXPECT_EQ(entry.maskName.count, 0);
    EXPECT_EQ(entry.inventorySlot, 7);
    EXPECT_EQ(entry.held, 0);
    // usesPerItem has no place in the saved bytes, so a loaded entry must get its 1 without them.
    EXPECT_EQ(entry.usesPerItem, 1);
    ASSERT_EQ(search.objects.count, 1);
    EXPECT_EQ(search.objects[0].object.foregroundRect.x, -1.0f);
    EXPECT_TRUE(search.objects[0].found);
    // Saving again must give the same bytes, which covers the stored fields not checked one by one
    // above.
    EXPECT_EQ(Saved(search), saved);
}

TEST(HobSearch, UninitialisedSearchSavesTwoZeroCounts)
{
    HobSearch search;
    EXPECT_EQ(Saved(search), (Bytes{0, 0, 0, 0, 0, 0, 0, 0}));
    search = OneOfEach();
    search.Clear();
    EXPECT_FALSE(search.initialised);
    EXPECT_EQ(Saved(search).size(), 8u);
    // The layout has no field for initialised. Two zero counts load successfully and mean that no
    // search was chosen.
    ASSERT_TRUE(Loaded(search, Bytes(8, 0)));
    EXPECT_FALSE(search.initialised);
}

TEST(HobSearch, DamagedStreamLeavesTheSearchEmpty)
{
    const Bytes saved = Saved(OneOfEach());
    std::vector<Bytes> damaged;
    // The cuts fall in the entry count, in the text "bg", in the object count at 30 to 33, in the
    // second field of the object that starts at 34, and one byte before the end.
    for (std::size_t length : {2u, 10u, 33u, 40u, static_cast<unsigned>(saved.size() - 1)})
        damaged.emplace_back(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(length));
    Bytes hugeEntries = saved;
    // Byte 3 is the top byte of the entry count, which turns from 1 into 0x10000001, far more than
    // the bytes can hold.
    hugeEntries[3] = 0x10;
    damaged.push_back(hugeEntries);
    Bytes hugeObjects = saved;
    hugeObjects[30 + 3] = 0x01;
    damaged.push_back(hugeObjects);
    Bytes noSuchEntry = saved;
    // The entry index follows 21 fields of 4 bytes, hence 84. With a single entry, only index 0
    // exists.
    noSuchEntry[34 + 84] = 1; // the object's entry index
    damaged.push_back(noSuchEntry);
    // Not as play leaves a search: an entry counts its objects not yet found, a name id
    // is a name record's index, and the objects of one image are found together.
    Bytes moreToFind = saved;
    moreToFind[26] = 1;
    damaged.push_back(moreToFind);
    Bytes negativeNameId = saved;
    // Sets the top bit of the name id at 22 to 25, so 7 becomes a negative number.
    negativeNameId[25] = 0x80;
    damaged.push_back(negativeNameId);
    HobSearch halfFound = OneOfEach();
    halfFound.objects.AddCopy(halfFound.objects[0])->found = false;
    // One object is still to find, so the count is right and only the found flags of the two
    // objects with image 4 disagree.
    halfFound.entries[0].held = 1;
    damaged.push_back(Saved(halfFound));
    for (const Bytes& bytes : damaged) {
        // Starts from a filled search, so finding it empty shows that the failed Load cleared it.
        HobSearch search = OneOfEach();
        EXPECT_FALSE(Loaded(search, bytes)) << bytes.size();
        EXPECT_FALSE(search.initialised);
        EXPECT_EQ(search.entries.count + search.objects.count, 0);
    }
}

} // namespace
