/*
 * Tests the byte stream that carries a game's progress between Save and Load. The fixture loads
 * one definition into two game states and resets both; Play fills the first with progress,
 * SaveBytes turns it into bytes, and LoadBytes feeds those, intact or altered, to the second.
 * Comparing saved bytes then stands in for comparing states. Three outcomes are kept apart: a
 * matching stream restores the progress, one with a different digest resets the state but counts
 * as loaded, and a damaged one resets it and fails. Offsets used in the tests follow the stream
 * order that GoldenBytes spells out.
 */
#include "definitionfixture.h"

#include "Game/core/gamestate.h"
#include "Game/core/players.h"
#include "Strevan/Common/stringconversion.h"
#include "support/narrowtext.h"
#include "support/raisefilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Saves into a memory stream and copies the bytes out before the stream is destroyed, so the
// result stays valid on its own.
Bytes SaveBytes(GameState& state)
{
    MemoryStream out(FilePath(""), 0, 0, streamReadable | streamWritable);
    state.Save(out);
    return Bytes(out.Bytes(), out.Bytes() + out.GetSize());
}

// Takes the bytes by value because the stream is given a writable pointer; the caller's vector,
// often reused for several loads, stays as it was.
bool LoadBytes(GameState& state, Bytes bytes)
{
    MemoryStream in(bytes.data(), static_cast<std::int32_t>(bytes.size()), streamReadable | streamWritable);
    return state.Load(in);
}

// Overwrites four bytes in little-endian order, the order of the integers in the stream. The
// offset must leave four bytes, as nothing checks it.
void PutInt32(Bytes& bytes, std::size_t offset, std::int32_t value)
{
    // The cast to unsigned keeps the shift free of sign extension: -1 becomes FF FF FF FF.
    for (int i = 0; i < 4; ++i)
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
}

// Reports the first byte that differs.
void ExpectSameBytes(const Bytes& actual, const Bytes& expected, const std::string& what = "")
{
    // The form of mismatch with both end iterators stops at the shorter range, so a difference in
    // length alone shows up as one side at its end. That side is then printed as -1, which no byte
    // can be.
    const auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    if (a == actual.end() && e == expected.end())
        return;
    ADD_FAILURE() << what << " differs at byte " << (a - actual.begin()) << " of " << actual.size() << " (expected "
                  << expected.size() << "): " << (a == actual.end() ? -1 : int{*a}) << " instead of "
                  << (e == expected.end() ? -1 : int{*e});
}

// Offset of the first occurrence of the pattern.
std::size_t Find(const Bytes& bytes, const Bytes& pattern)
{
    // A missing pattern fails the test without stopping it, and the result is then the size of the
    // stream. Patterns must be long enough that their first occurrence is the intended one.
    const auto found = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    EXPECT_NE(found, bytes.end());
    return static_cast<std::size_t>(found - bytes.begin());
}

// Bytes of the journal at the end of the stream.
std::size_t JournalSize(const GameState& state)
{
    // Four bytes for the entry count, then four for the length of each text and two per UTF-16
    // unit: a journal holding just "P" takes 4 + 4 + 2 = 10 bytes.
    std::size_t size = 4;
    for (std::int32_t i = 0; i < state.journal.count; ++i)
        size += 4 + 2 * static_cast<std::size_t>(state.journal[i].count);
    return size;
}

// Holds two states with the same definition, so that a stream saved by one matches the digest of
// the other.
class GameStateProgress : public testing::Test {
protected:
    DefinitionHost host;
    GameState& state = GetGameStateOfMode(0);
    GameState& copy = GetGameStateOfMode(1);

    void SetUp() override
    {
        // Both states outlive a single test, so loading and resetting them here removes what an
        // earlier test left behind.
        for (GameState* target : {&state, &copy}) {
            host.Load(*target, ReadFixture("runtime.xml"), "runtime");
            target->Reset();
        }
    }

    // Completing an interaction only makes its item award available; the item enters the state
    // when the pickup is acquired. Pickups still waiting from elsewhere in reach of the scene are
    // taken along.
    void Acquire(const char16_t* scene, const char16_t* interaction)
    {
        state.InteractionComplete(WideString(scene), WideString(interaction));
        MemObjPoolFixed<ItemPickup> pickups;
        state.CollectPendingPickups(WideString(scene), pickups);
        for (std::int32_t i = 0; i < pickups.count; ++i)
            state.AcquireItem(pickups[i]);
    }

    // Progress in every part of the stream.
    void Play()
    {
        // NextLocation sets a pending destination and CommitNavigation makes it current, so the
        // order matters.
        state.NextLocation(WideString(u"Yard"));
        state.CommitNavigation();
        state.CountVisit(WideString(u"Yard"));
        Acquire(u"Yard", u"CoinA"); // the inventory order is not the item order
        Acquire(u"Yard", u"TakeKey");
        Acquire(u"Yard", u"CoinB");
        // Spends one of the key's three uses: two remain while one key is still held.
        state.ItemUsed(WideString(u"key"));
        state.InteractionComplete(WideString(u"Levels"), WideString(u"A"));
        state.SetEvent(WideString(u"DoorOpen"), true);

        // Fills the search by hand in a consistent state, because loading rejects entries whose
        // remaining count does not fit their objects.
        HobSearch& search = *state.FindHobSearch(WideString(u"Vault"));
        for (const char16_t* name : {u"cup", u"bell"}) {
            ItemInfo& entry = *search.entries.Add();
            entry.name.Format(u"vault.bg.%ls", name);
            entry.key.Format(u"vault.fg.%ls", name);
            entry.maskName.Format(u"vault.fg.mask.%ls", name);
            // Add has already raised the count, so the slot equals the entry's own index.
            entry.inventorySlot = search.entries.count - 1;
            entry.held = 2;
        }
        for (std::int32_t i = 0; i < 3; ++i) {
            HobSearchObject& object = *search.objects.Add();
            object.object.imageId = i;
            object.object.x = 10.5f * static_cast<float>(i);
            // Integer division puts objects 0 and 1 under entry 0 and object 2 under entry 1.
            object.entryIndex = i / 2;
        }
        search.objects[0].found = search.objects[0].shown = true;
        // Held is the number of objects left to find: entry 0 has two, one of them found above,
        // which leaves 1.
        search.entries[0].held = 1;
        search.entries[1].held = 1; // its one object, not found yet
        search.initialised = true;

        MemoryStream data(FilePath(""), 0, 0, streamReadable | streamWritable);
        data.Write("\x01\x02\x03", 3);
        state.StoreSceneData(WideString(u"Door"), data);
        MemObjPoolFixed<WideString> names;
        names.AddCopy(WideString(u"Cup"));
        names.AddCopy(WideString(u"Bell"));
        state.AddSearchHistory(WideString(u"Game/Hob/Vault"), names);
    }
};

// Equal bytes after a second save show that nothing in the stream was lost. The single checks
// after it catch values that are not stored, or that both saves could get wrong in the same way.
TEST_F(GameStateProgress, SaveLoadSaveGivesTheSameBytes)
{
    Play();
    const Bytes saved = SaveBytes(state);
    ASSERT_TRUE(LoadBytes(copy, saved));
    ExpectSameBytes(SaveBytes(copy), saved);

    EXPECT_EQ(Narrow(copy.location), "Yard");
    EXPECT_EQ(Narrow(copy.currentScene), "Yard");
    ASSERT_EQ(copy.inventory.count, 2);
    EXPECT_EQ(Narrow(copy.inventory[0]->name), "coin");
    EXPECT_EQ(Narrow(copy.inventory[1]->name), "key");
    // The stream stores acquired, remaining uses and slot but not held, so Load has to derive it.
    // Two uses left of a three-use key still make one key.
    EXPECT_EQ(copy.FindItem(WideString(u"key"))->held, 1);
    EXPECT_EQ(copy.FindItem(WideString(u"key"))->remainingUses, 2);
    EXPECT_EQ(copy.FindItem(WideString(u"coin"))->held, 2);
    EXPECT_TRUE(copy.IsEventSet(WideString(u"DoorFocus")));
    EXPECT_TRUE(copy.FindScene(WideString(u"Door"))->complete);
    EXPECT_FALSE(copy.FindScene(WideString(u"Gate"))->locked);
    EXPECT_EQ(copy.FindScene(WideString(u"Yard"))->visits, 1);
    EXPECT_EQ(copy.GetJournalEntryCount(), state.GetJournalEntryCount());

    const HobSearch& search = *copy.FindHobSearch(WideString(u"Vault"));
    EXPECT_TRUE(search.initialised);
    ASSERT_EQ(search.objects.count, 3);
    EXPECT_TRUE(search.objects[0].found && search.objects[0].shown);
    EXPECT_FALSE(search.objects[1].found);
    EXPECT_EQ(search.objects[2].entryIndex, 1);
    EXPECT_EQ(search.objects[1].object.x, 10.5f);
    EXPECT_EQ(Narrow(search.entries[1].maskName), "vault.fg.mask.bell");

    MemoryStream data(FilePath(""), 0, 0, streamReadable | streamWritable);
    copy.LoadSceneData(WideString(u"Door"), data);
    EXPECT_EQ(std::string(data.Bytes(), 3), "\x01\x02\x03");
}

// Starts from a reset state, whose search is empty and takes just its two counts, 4 + 4 bytes.
TEST_F(GameStateProgress, CompleteHiddenObjectSceneStoresNoSearch)
{
    const std::size_t before = SaveBytes(state).size();
    state.SceneComplete(WideString(u"Vault"));
    // Entry count and object count of the empty search are gone; the award flag stays.
    EXPECT_EQ(SaveBytes(state).size(), before - 8);
}

// Without a definition Save writes nothing and Load succeeds without applying the bytes, even
// though FF bytes would make a negative location count.
TEST_F(GameStateProgress, NothingWithoutADefinition)
{
    GameState empty;
    EXPECT_TRUE(SaveBytes(empty).empty());
    EXPECT_TRUE(LoadBytes(empty, Bytes(40, 0xFF)));
    EXPECT_EQ(empty.location.count, 0);
}

// Pins the stream byte by byte with a definition small enough to write out: one event, one item, a
// navigation scene and a hidden-object scene. A change of order or width that Save and Load share
// passes the round trip but fails here.
TEST_F(GameStateProgress, GoldenBytes)
{
    GameState tiny;
    host.Load(tiny,
              "<game><items><gem uses=\"2\"/></items><scenes>"
              "<A type=\"nav\"><award event=\"E\"/><interaction name=\"I\" type=\"click\"><award inventory=\"gem\"/>"
              "</interaction></A><H type=\"hob\"/></scenes></game>",
              "tiny");
    tiny.Reset();
    tiny.NextLocation(WideString(u"A"));
    tiny.CommitNavigation();
    tiny.CountVisit(WideString(u"A"));
    tiny.InteractionComplete(WideString(u"A"), WideString(u"I"));
    MemObjPoolFixed<ItemPickup> pickups;
    tiny.CollectPendingPickups(WideString(u"A"), pickups);
    tiny.AcquireItem(pickups[0]);
    MemoryStream data(FilePath(""), 0, 0, streamReadable | streamWritable);
    data.Write("ab", 2);
    tiny.StoreSceneData(WideString(u"H"), data);
    tiny.AddJournalEntry(WideString(u"P"));

    // The digest comes from the loaded state; the literal bytes cover what follows it.
    Bytes expected(tiny.digest, tiny.digest + GameState::digestSize);
    const Bytes rest = {
        1, 0, 0, 0, 'A', 0, // location
        1,                  // event E
        1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, // gem: acquired, remaining uses, slot
        1, 0, 0, 0, 1, 0, 0, // A: visits, complete, locked, hidden-object
        0,                   // the event award is never taken
        1, 1, 1,             // I: done, locked, its item award taken
        0, 0, 0, 0,          // no private data
        0, 0, 0, 0, 0, 0, 1,    // H: visits, complete, locked, hidden-object
        0, 0, 0, 0, 0, 0, 0, 0, // its search: no entries, no objects
        2, 0, 0, 0, 'a', 'b',   // private data
        0, 0, 0, 0,             // search history
        1, 0, 0, 0, 1, 0, 0, 0, 'P', 0, // journal
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    ExpectSameBytes(SaveBytes(tiny), expected);
}

// The definition mixes requirements with no lock attribute, with "TRUE" and with "true". Just the
// exact lower-case "true" locks at reset, although event E is unset for all of them.
TEST_F(GameStateProgress, ResetLocksExactlyTheLockedRequirements)
{
    GameState locks;
    host.Load(locks,
              "<game><scenes>"
              "<Open type=\"nav\"><requires event=\"E\"/><requires event=\"E\" lock=\"TRUE\"/>"
              "<interaction name=\"Free\"><requires event=\"E\"/></interaction>"
              "<interaction name=\"Held\"><requires event=\"E\" lock=\"true\"/></interaction></Open>"
              "<Closed type=\"hob\"><requires event=\"E\" lock=\"true\"/></Closed>"
              "</scenes></game>",
              "locks");
    for (std::int32_t s = 0; s < locks.scenes.count; ++s) {
        // Sets the opposite of a new game everywhere, so a field that Reset skipped would show up
        // in the checks.
        locks.scenes[s].locked = locks.scenes[s].complete = true;
        locks.scenes[s].visits = 4;
        for (std::int32_t i = 0; i < locks.scenes[s].interactions.count; ++i)
            locks.scenes[s].interactions[i].done = locks.scenes[s].interactions[i].locked = true;
    }
    locks.Reset();
    EXPECT_FALSE(locks.FindScene(WideString(u"Open"))->locked);
    EXPECT_FALSE(locks.FindScene(WideString(u"Open"))->complete);
    EXPECT_EQ(locks.FindScene(WideString(u"Open"))->visits, 0);
    EXPECT_TRUE(locks.FindScene(WideString(u"Closed"))->locked);
    EXPECT_FALSE(locks.FindInteraction(WideString(u"Open"), WideString(u"Free"))->locked);
    EXPECT_FALSE(locks.FindInteraction(WideString(u"Open"), WideString(u"Free"))->done);
    EXPECT_TRUE(locks.FindInteraction(WideString(u"Open"), WideString(u"Held"))->locked);
}

TEST_F(GameStateProgress, OtherDefinitionResetsWithoutDamage)
{
    Play();
    Bytes saved = SaveBytes(state);
    // Byte 5 lies inside the 20-byte digest, so this looks like progress of another definition.
    // Load returns true but leaves a new game, equal to the untouched copy.
    saved[5] ^= 1;
    ASSERT_TRUE(LoadBytes(state, saved));
    EXPECT_EQ(state.location.count, 0);
    EXPECT_EQ(state.inventory.count, 0);
    ExpectSameBytes(SaveBytes(state), SaveBytes(copy));
}

// Visits and acquisitions stop counting where Load stops accepting them, so play never
// saves progress that loads as damaged.
TEST_F(GameStateProgress, CountsStopWhereLoadingAcceptsThem)
{
    SceneInfo& yard = *state.FindScene(WideString(u"Yard"));
    // One below the limit, so the first visit reaches it and the second must change nothing.
    yard.visits = GameState::maxVisits - 1;
    state.CountVisit(yard.name);
    state.CountVisit(yard.name);
    EXPECT_EQ(yard.visits, GameState::maxVisits);
    ItemInfo& coin = *state.FindItem(WideString(u"coin"));
    state.AddItems(coin, GameState::maxAcquired - 1);
    // Two more would pass the limit by one; the count is cut to the limit rather than the whole
    // addition refused.
    state.AddItems(coin, 2);
    EXPECT_EQ(coin.acquired, GameState::maxAcquired);
    EXPECT_EQ(coin.held, GameState::maxAcquired);

    ASSERT_TRUE(LoadBytes(copy, SaveBytes(state)));
    EXPECT_EQ(copy.FindScene(WideString(u"Yard"))->visits, GameState::maxVisits);
    EXPECT_EQ(copy.FindItem(WideString(u"coin"))->acquired, GameState::maxAcquired);
}

TEST_F(GameStateProgress, DamagedStreamResetsTheState)
{
    Play();
    const Bytes saved = SaveBytes(state);
    const Bytes fresh = SaveBytes(copy);
    // Loads good progress first, since a copy that was already fresh could not show that the
    // failed load reset it.
    auto expectReset = [&](const Bytes& damaged, const std::string& what) {
        LoadBytes(copy, saved);
        EXPECT_FALSE(LoadBytes(copy, damaged)) << what;
        ExpectSameBytes(SaveBytes(copy), fresh, what);
    };

    // Cuts at each length from empty to one byte short, including cuts inside the digest, which
    // must fail rather than pass as another definition.
    for (std::size_t length = 0; length < saved.size(); ++length)
        expectReset(Bytes(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(length)),
                    "cut at " + std::to_string(length));

    // Counts and slots found in the saved stream: the location after the digest, the
    // key's slot after 4 event flags and two ints, the rest by the bytes around them.
    constexpr std::size_t location = 20;
    // The location "Yard" takes 4 + 4 * 2 = 12 bytes, then come 4 event flags and the key's
    // acquired and remaining counts: 20 + 12 + 4 + 8 = 44. A change to the fixture's events or to
    // the key's place moves it.
    constexpr std::size_t keySlot = location + 12 + 4 + 8;
    const std::size_t searchEntries = Find(saved, {2, 0, 0, 0, 12, 0, 0, 0, 'v', 0});
    const std::size_t privateSize = Find(saved, {3, 0, 0, 0, 1, 2, 3});
    const std::size_t history = Find(saved, {1, 0, 0, 0, 14, 0, 0, 0, 'G', 0});
    // Skips the number of histories, the length of the key and its 14 units of two bytes.
    const std::size_t historyNames = history + 4 + 4 + 28;
    const std::size_t journal = saved.size() - JournalSize(state);
    // The key (3 uses, one award) was acquired once and used once; the first entry of the
    // search (texts of 12, 12 and 17 units) has one of its two objects left to find.
    const std::size_t keyAcquired = keySlot - 8;
    const std::size_t keyUses = keySlot - 4;
    // Past the key's slot lie three more items of 12 bytes, then the first scene: 44 + 4 + 36 =
    // 84.
    const std::size_t yardVisits = keySlot + 4 + 3 * 12;
    const std::size_t entryNameId = searchEntries + 4 + (4 + 24) + (4 + 24) + (4 + 34);
    const std::size_t entryHeld = entryNameId + 4;
    // The coin sits in slot 0 and the key in slot 1, so 0 gives a duplicate and 2 a gap. One key
    // of three uses allows at most 3 remaining, which makes 4 the first bad value.
    const struct {
        std::size_t offset;
        std::int32_t value;
        const char* what;
    } edits[] = {
        {location, 0x7FFFFFFF, "location count"},
        {keySlot, -1, "key slot below 0"},
        {keySlot, 4, "key slot beyond the items"},
        {keySlot, 0, "key and coin on one slot"},
        {keySlot, 2, "a gap after the coin"},
        {searchEntries, 0x10000000, "search entry count"},
        {privateSize, 0x7FFFFFFF, "private data size"},
        {history, 1000, "history count"},
        {historyNames, 0x40000000, "history name count"},
        {journal, 0x20000000, "journal count"},
        {keyAcquired, 0x7FFFFFFF, "key acquired at the largest count"},
        {keyAcquired, -1, "key acquired below 0"},
        {keyUses, 4, "key uses beyond the uses of the keys acquired"},
        {keyUses, 0x7FFFFFFF, "key uses at the largest count"},
        {keyUses, -1, "key uses below 0"},
        {yardVisits, 0x7FFFFFFF, "visits at the largest count"},
        {yardVisits, -1, "visits below 0"},
        {entryHeld, 0, "a search entry with nothing left while its object is not found"},
        {entryHeld, 2, "a search entry with more left than its objects"},
        {entryNameId, -1, "a search entry's name id below 0"},
    };
    for (const auto& edit : edits) {
        Bytes damaged = saved;
        PutInt32(damaged, edit.offset, edit.value);
        expectReset(damaged, edit.what);
    }

    // The hidden-object flag (after visits, complete and locked) of the first scene, the
    // yard, which has no search.
    const std::size_t firstScene = keySlot + 4 + 3 * 12;
    Bytes flagged = saved;
    // Confirms that the offset hits a clear flag before it is set: visits take 4 bytes, complete
    // and locked one each.
    ASSERT_EQ(flagged[firstScene + 6], 0);
    flagged[firstScene + 6] = 1;
    expectReset(flagged, "hidden-object flag on the yard");
}

} // namespace
