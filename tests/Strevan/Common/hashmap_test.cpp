/*
 * Checks the hash map and its two text hashes: which bucket a key falls into, which handle an
 * entry gets, and what is reused after Remove and Clear. A handle holds the bucket in its upper 16
 * bits and the node's index within the bucket in its lower 16, and -1 means not found. Several
 * tests use a single bucket to force collisions or read the buckets' lists directly. The larger
 * tests compare the map with a standard one under random operations and count allocations during a
 * refill.
 */
#include "Strevan/Common/hashmap.h"

#include "support/allocationhook.h"
#include "support/raisefilter.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using WideMap = HashMap<WideString, int>;
using NarrowKeyMap = HashMap<const char*, void*>;

TEST(HashWideText, IsFnv1aOverUnits)
{
    // Empty text leaves the hash at its FNV starting value, and null counts as empty.
    EXPECT_EQ(HashWideText(u""), 0x811C9DC5u);
    EXPECT_EQ(HashWideText(nullptr), 0x811C9DC5u);
    EXPECT_EQ(HashWideText(u"a"), 0xE40C292Cu);
    EXPECT_EQ(HashWideText(u"foobar"), 0xBF9CF968u);
    EXPECT_EQ(HashWideText(u"\u00E9"), 0x6C0B6C44u);
}

TEST(HashNarrowText, SignExtendsEachByte)
{
    EXPECT_EQ(HashNarrowText(""), 0x811C9DC5u);
    EXPECT_EQ(HashNarrowText("foobar"), 0xBF9CF968u);
    // As a signed char the byte 0xE9 widens to 0xFFFFFFE9, so the result differs from that of the
    // single unit U+00E9 above. Plain ASCII such as "foobar" hashes alike in both functions.
    EXPECT_EQ(HashNarrowText("\xE9"), 0xEBF38B44u);
}

TEST(HashMap, BucketIsMaskedForPowersOfTwoElseModulo)
{
    struct Case {
        std::int32_t bucketCount;
        const char16_t* key;
        std::uint32_t bucket;
    };
    // For powers of two the mask keeps the low bits of one and the same number: u"a" goes to 3276
    // of 4096 and to 3276 & 127 = 76 of 128.
    const Case cases[] = {
        {1, u"", 0}, {1, u"foobar", 0},
        {100, u"", 41}, {100, u"a", 28},
        {128, u"", 93}, {128, u"a", 76},
        {4096, u"", 93}, {4096, u"a", 3276}, {4096, u"foobar", 1064}, {4096, u"/Settings/GlobalVars", 3417},
    };
    for (const Case& c : cases) {
        const WideMap map(c.bucketCount);
        EXPECT_EQ(map.BucketOf(WideString(c.key)), c.bucket) << c.bucketCount;
    }

    // A single bucket doesn't count as a power of two, so maskOrCount holds the count 1 and not a
    // mask. For 128 it holds the mask 127.
    const WideMap one(1), hundred(100), power(128);
    EXPECT_FALSE(one.powerOfTwo);
    EXPECT_EQ(one.maskOrCount, 1u);
    EXPECT_FALSE(hundred.powerOfTwo);
    EXPECT_EQ(hundred.maskOrCount, 100u);
    EXPECT_TRUE(power.powerOfTwo);
    EXPECT_EQ(power.maskOrCount, 127u);
    EXPECT_EQ(power.buckets.count, 128);
    EXPECT_EQ(power.entryCount, 0);
}

TEST(HashMap, SetOfAPresentKeyKeepsItsEntry)
{
    // With one bucket, the second and the third key each meet an occupied bucket, hence two
    // collisions for three entries.
    WideMap map(1);
    const std::int32_t first = map.Set(WideString(u"Key"), 1);
    map.Set(WideString(u"key"), 2); // case makes another key
    map.Set(WideString(u""), 3);
    EXPECT_EQ(map.entryCount, 3);
    EXPECT_EQ(map.collisionCount, 2);

    EXPECT_EQ(map.Set(WideString(u"Key"), 10), first);
    EXPECT_EQ(map.entryCount, 3);
    EXPECT_EQ(map.collisionCount, 2);
    EXPECT_EQ(map.Entry(first).value, 10);
    EXPECT_EQ(map.Entry(map.Find(WideString(u"key"))).value, 2);
    EXPECT_EQ(map.Entry(map.Find(WideString(u""))).value, 3);
    EXPECT_EQ(map.Find(WideString(u"KEY")), -1);
}

TEST(HashMap, RemovedNodeIsReusedFirst)
{
    WideMap map(1);
    const std::int32_t a = map.Set(WideString(u"a"), 1);
    map.Set(WideString(u"b"), 2);
    map.Remove(a);
    EXPECT_EQ(map.entryCount, 1);
    EXPECT_EQ(map.Find(WideString(u"a")), -1);
    // The new key takes over the removed node and with it the old handle, so a handle kept after
    // Remove may come to stand for another key.
    EXPECT_EQ(map.Set(WideString(u"c"), 3), a);
    EXPECT_EQ(map.Entry(map.Find(WideString(u"b"))).value, 2);
}

TEST(HashMap, ClearReusesEachBucketsFormerTailFirst)
{
    // Buckets of many lengths, several empty, some with a removed node on their free
    // list: after Clear each bucket hands out its nodes as its own list's Clear would.
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i)
        names.push_back("key_" + std::to_string(i));
    NarrowKeyMap map(37);
    std::vector<std::vector<std::int32_t>> nodesByBucket(37);
    for (const std::string& name : names)
        map.Set(name.c_str(), nullptr);
    map.Remove(map.Find(names[5].c_str()));
    map.Remove(map.Find(names[77].c_str()));
    for (std::int32_t b = 0; b < 37; ++b) {
        const auto& bucket = map.buckets[b];
        // Notes each bucket's nodes from head to tail before Clear, as the list's order decides
        // the order of reuse.
        for (std::int32_t i = bucket.head; i != -1; i = bucket.node(i).next)
            nodesByBucket[b].push_back(i);
        // Takes a single free node, so the two removed names must lie in different buckets. At the
        // front of the vector it is popped last.
        if (bucket.freeHead != -1)
            nodesByBucket[b].insert(nodesByBucket[b].begin(), bucket.freeHead); // reused last
    }
    map.Clear();
    EXPECT_EQ(map.entryCount, 0);
    for (const std::string& name : names) {
        const std::uint32_t b = map.BucketOf(name.c_str());
        ASSERT_FALSE(nodesByBucket[b].empty()) << name;
        // The handle that Set should return: bucket 2 and node 5, for example, give 131072 + 5 =
        // 131077.
        const std::int32_t expected = static_cast<std::int32_t>(b << 16) | nodesByBucket[b].back();
        nodesByBucket[b].pop_back();
        EXPECT_EQ(map.Set(name.c_str(), nullptr), expected) << name;
    }
}

TEST(HashMap, ClearingEveryRangeOfBucketsInTurnIsClear)
{
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i)
        names.push_back("key_" + std::to_string(i));
    // Builds the same map each time, with the same two names removed. The map keeps pointers to
    // the keys, so names must outlive it.
    const auto filled = [&names] {
        auto map = std::make_unique<NarrowKeyMap>(37);
        for (const std::string& name : names)
            map->Set(name.c_str(), nullptr);
        map->Remove(map->Find(names[5].c_str()));
        map->Remove(map->Find(names[77].c_str()));
        return map;
    };
    // The handles and collisions of a refill tell each bucket's list and free list.
    const auto refill = [&names](NarrowKeyMap& map) {
        std::vector<std::int32_t> handles;
        for (const std::string& name : names)
            handles.push_back(map.Set(name.c_str(), nullptr));
        handles.push_back(map.collisionCount);
        return handles;
    };
    const auto cleared = filled();
    cleared->Clear();
    const std::vector<std::int32_t> expected = refill(*cleared);

    // Each range includes its first bucket and excludes its end, so {3, 3} clears nothing. Within
    // each order, every bucket from 0 to 36 is covered exactly once.
    const std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>> orders = {
        {{0, 37}},
        {{32, 37}, {16, 32}, {0, 16}},
        {{5, 6}, {0, 5}, {20, 37}, {6, 20}, {3, 3}},
    };
    for (const auto& order : orders) {
        const auto map = filled();
        for (const auto& [first, end] : order)
            map->ClearBuckets(first, end);
        EXPECT_EQ(map->entryCount, 0);
        EXPECT_EQ(refill(*map), expected) << testing::PrintToString(order);
    }

    // Buckets outside the range keep their entries.
    const auto map = filled();
    map->ClearBuckets(10, 20);
    std::int32_t kept = 0;
    for (std::int32_t b = 0; b < 37; ++b)
        kept += b < 10 || b >= 20 ? map->buckets[b].Count() : 0;
    // The entry count must fall by just the entries of the cleared buckets, so what remains equals
    // the sum over the others.
    EXPECT_EQ(map->entryCount, kept);
    for (const std::string& name : names) {
        const std::uint32_t b = map->BucketOf(name.c_str());
        const bool removed = name == names[5] || name == names[77];
        EXPECT_EQ(map->Find(name.c_str()) != -1, !removed && (b < 10 || b >= 20)) << name;
    }
}

TEST(HashMap, WideStringValuesAreOwned)
{
    HashMap<WideString, WideString> map(32);
    // Key and value are temporaries that end with the statement, so later reads depend on the
    // map's own copies.
    const std::int32_t h = map.Set(WideString(u"Title"), WideString(u"Orvendel"));
    map.Set(WideString(u"Title"), WideString(u"Thornmere"));
    EXPECT_TRUE(map.Entry(h).value.Equals(u"Thornmere"));
    map.Clear();
    EXPECT_EQ(map.Find(WideString(u"Title")), -1);
}

TEST(HashMap, EightBitKeysAreNotCopied)
{
    NarrowKeyMap map(1024);
    char name[] = "ui_button";
    const char other[] = "ui_button";
    int resource = 0;
    const std::int32_t h = map.Set(name, &resource);
    // Compares addresses, not text: the map holds the caller's pointer, while Find goes by
    // content.
    EXPECT_EQ(map.Entry(h).key, name);
    EXPECT_EQ(map.Find(other), h);
    EXPECT_EQ(map.Set(other, nullptr), h);
    // Setting a present key also replaces the stored pointer, so from here on it is the newer
    // array that must stay alive.
    EXPECT_EQ(map.Entry(h).key, other);
    EXPECT_EQ(map.Find("ui_Button"), -1);
}

// Keys with case variants and the empty key, with their WideString forms.
struct KeyPool {
    std::vector<std::u16string> texts;
    std::vector<WideString> keys;

    KeyPool()
    {
        // The empty key comes first, followed by three spellings of each of 150 names: 1 + 150 * 3
        // = 451 keys. Upper and lower case count as different keys.
        texts.emplace_back();
        for (int i = 0; i < 150; ++i) {
            const std::string name = "/Scenes/Room" + std::to_string(i) + "/Item";
            std::u16string mixed(name.begin(), name.end()), lower, upper;
            for (char16_t c : mixed) {
                lower.push_back(c >= 'A' && c <= 'Z' ? c + 32 : c);
                upper.push_back(c >= 'a' && c <= 'z' ? c - 32 : c);
            }
            texts.insert(texts.end(), {mixed, lower, upper});
        }
        keys.reserve(texts.size());
        for (const std::u16string& text : texts)
            keys.emplace_back(text.c_str());
    }
};

TEST(HashMap, MatchesUnorderedMapUnderRandomOperations)
{
    const KeyPool pool;
    // 64 buckets take the mask and 100 the modulo.
    for (std::int32_t bucketCount : {64, 100}) {
        SCOPED_TRACE(bucketCount);
        WideMap map(bucketCount);
        std::unordered_map<std::u16string, int> reference;
        // Remembers where each entry lives, so that an entry moved by later growth or by a second
        // Set is noticed.
        std::unordered_map<std::u16string, const WideMap::Pair*> entries;
        // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
        std::mt19937 random(1234);
        for (int step = 0; step < 20000; ++step) {
            const std::size_t k = random() % pool.keys.size();
            const std::u16string& text = pool.texts[k];
            const WideString& key = pool.keys[k];
            // Out of 1000 steps about 450 set, 300 find, 248 remove and 2 clear. Clear is kept
            // rare so that the map can fill up in between.
            const unsigned op = random() % 1000;
            if (op < 450) {
                const int value = static_cast<int>(random());
                const std::int32_t h = map.Set(key, value);
                const auto known = entries.find(text);
                if (known != entries.end()) {
                    ASSERT_EQ(&map.Entry(h), known->second) << "a present key moved";
                }
                entries[text] = &map.Entry(h);
                reference[text] = value;
            } else if (op < 750) {
                const std::int32_t h = map.Find(key);
                const auto expected = reference.find(text);
                ASSERT_EQ(h != -1, expected != reference.end());
                if (h != -1) {
                    ASSERT_EQ(map.Entry(h).value, expected->second);
                    ASSERT_EQ(&map.Entry(h), entries[text]) << "an entry moved while the map grew";
                    ASSERT_TRUE(map.Entry(h).key.Equals(key));
                }
            } else if (op < 998) {
                const std::int32_t h = map.Find(key);
                if (h != -1) {
                    map.Remove(h);
                    reference.erase(text);
                    entries.erase(text);
                }
            } else {
                map.Clear();
                reference.clear();
                entries.clear();
            }
            ASSERT_EQ(map.entryCount, static_cast<std::int32_t>(reference.size()));
        }
        for (std::size_t k = 0; k < pool.keys.size(); ++k)
            EXPECT_EQ(map.Find(pool.keys[k]) != -1, reference.count(pool.texts[k]) == 1);
    }
}

TEST(HashMap, ClearAndRefillAllocateNoBucketOrNodeStorage)
{
    std::vector<std::string> names;
    for (int i = 0; i < 500; ++i)
        names.push_back("res_" + std::to_string(i));
    NarrowKeyMap narrow(64);
    for (const std::string& name : names)
        narrow.Set(name.c_str(), nullptr);
    narrow.Clear();
    EXPECT_EQ(narrow.entryCount, 0);
    {
        // Armed without a failing call, the hook just counts. None are expected, as narrow keys
        // aren't copied and the cleared nodes suffice for the same names.
        ScopedAllocationHook hook;
        for (const std::string& name : names)
            narrow.Set(name.c_str(), nullptr);
        EXPECT_EQ(hook.Calls(), 0);
    }
    EXPECT_EQ(narrow.entryCount, 500);

    const KeyPool pool;
    WideMap wide(64);
    std::int32_t nonEmptyKeys = 0;
    for (const WideString& key : pool.keys) {
        wide.Set(key, 1);
        nonEmptyKeys += key.count > 0;
    }
    wide.Clear();
    {
        ScopedAllocationHook hook;
        for (const WideString& key : pool.keys)
            if (key.count > 0)
                wide.Set(key, 2);
        // Two allocations for each of the 450 non-empty keys, 900 in all, leave none for buckets
        // or nodes. The empty key is left out so that the count per key is the same throughout.
        EXPECT_EQ(hook.Calls(), 2 * nonEmptyKeys);
    }
    EXPECT_EQ(wide.entryCount, nonEmptyKeys);
}

TEST(HashMap, FullBucketRaises)
{
    NarrowKeyMap map(1);
    // Fills the bucket's list directly, since Set would keep a single entry for the repeated key.
    // One node is left free, and "last" takes it with index 0xFFFE.
    for (std::int32_t i = 0; i < NarrowKeyMap::maxNodesPerBucket - 1; ++i)
        map.buckets[0].PushBack({"filler", nullptr});
    EXPECT_EQ(map.Set("last", nullptr), 0xFFFE);
    EXPECT_EXIT(
        {
            SetUnhandledExceptionFilter(PrintRaisedRecordAndExit);
            map.Set("overflow", nullptr);
        },
        testing::ExitedWithCode(raisedExitCode), "raised 0xE0000001 HashMap::Set > bucket full @ Source/Strevan/Common/hashmap:");

    // Removing an entry makes room in a full bucket, and the next key gets the freed node's
    // handle.
    map.Remove(map.Find("last"));
    EXPECT_EQ(map.Set("overflow", nullptr), 0xFFFE);
}

} // namespace
