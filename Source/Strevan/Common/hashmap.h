#pragma once
// Text-keyed map over index-linked bucket lists. Entries never move: an entry is named
// by a 32-bit handle, bucket << 16 | node index, and -1 means absent. Keys are hashed
// with FNV-1a, spread by a multiplication, then masked (power-of-two bucket counts of
// at least 2) or taken modulo the bucket count.
//
// K is WideString (copied into the entry and owned), const char* (8-bit text that is
// NOT copied: the text must outlive its entry, so Remove the entry before freeing it),
// or a key type of its own with Hash() (its FNV-1a 32) and ==.
#include "Strevan/Common/exception.h"
#include "Strevan/Common/memobjlist.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>
#include <cstring>

inline constexpr std::uint32_t fnvOffsetBasis = 0x811C9DC5u;

// One more UTF-16 unit into an FNV-1a 32 hash.
constexpr std::uint32_t HashWideUnit(std::uint32_t hash, char16_t unit) { return (hash ^ unit) * 0x01000193u; }

// FNV-1a 32 over the UTF-16 units; null hashes to the offset basis 0x811C9DC5.
std::uint32_t HashWideText(const char16_t* text);
// FNV-1a 32 over the bytes, each sign-extended to 32 bits.
std::uint32_t HashNarrowText(const char* text);

inline constexpr const char* hashMapSource = "Source/Strevan/Common/hashmap";

template <class K, class V>
class HashMap {
public:
    struct Pair {
        K key;
        V value;
    };
    using Bucket = MemObjList<Pair>;

    // A node index must stay below 0xFFFF, which some callers read as "absent".
    static constexpr std::int32_t maxNodesPerBucket = 0xFFFF;

    MemObjPoolFixed<Bucket> buckets;
    std::int32_t entryCount;
    bool powerOfTwo;
    std::uint32_t maskOrCount; // bucket count - 1 when powerOfTwo, else the bucket count
    std::int32_t collisionCount = 0; // new keys that went into an occupied bucket

    explicit HashMap(std::int32_t bucketCount, std::int32_t entriesPerBucket = 0, std::int32_t nodeGrowStep = 0)
        : buckets(1), entryCount(bucketCount * entriesPerBucket),
          powerOfTwo(bucketCount >= 2 && (bucketCount & (bucketCount - 1)) == 0),
          maskOrCount(static_cast<std::uint32_t>(powerOfTwo ? bucketCount - 1 : bucketCount))
    {
        const Bucket prototype(entriesPerBucket, nodeGrowStep);
        buckets.Resize(bucketCount);
        for (std::int32_t i = 0; i < bucketCount; ++i)
            buckets.Add(prototype);
    }

    HashMap(const HashMap&) = delete;
    HashMap& operator=(const HashMap&) = delete;

    std::uint32_t BucketOf(const K& key) const
    {
        const std::uint32_t spread = HashOf(key) * 0x9E3779B9u;
        return powerOfTwo ? spread & maskOrCount : spread % maskOrCount;
    }

    std::int32_t Find(const K& key) const
    {
        const std::uint32_t b = BucketOf(key);
        const std::int32_t node = FindNode(buckets[b], key);
        return node == -1 ? -1 : Handle(b, node);
    }

    // Valid while the entry exists.
    Pair& Entry(std::int32_t handle) { return buckets[BucketIndex(handle)][NodeIndex(handle)]; }
    const Pair& Entry(std::int32_t handle) const { return buckets[BucketIndex(handle)][NodeIndex(handle)]; }

    // A present key keeps its entry and handle; its key and value are set again.
    std::int32_t Set(const K& key, const V& value)
    {
        const std::uint32_t b = BucketOf(key);
        Bucket& bucket = buckets[b];
        std::int32_t node = FindNode(bucket, key);
        if (node == -1)
            node = AppendNode(bucket);
        Pair& pair = bucket[node];
        pair.key = key;
        pair.value = value;
        return Handle(b, node);
    }

    // Set for a key the caller knows to be absent: the same entry, without the search.
    std::int32_t Add(const K& key, const V& value)
    {
        const std::uint32_t b = BucketOf(key);
        Bucket& bucket = buckets[b];
        const std::int32_t node = AppendNode(bucket);
        Pair& pair = bucket[node];
        pair.key = key;
        pair.value = value;
        return Handle(b, node);
    }

    // The handle must name a live entry (callers skip -1).
    void Remove(std::int32_t handle)
    {
        buckets[BucketIndex(handle)].Remove(NodeIndex(handle));
        --entryCount;
    }

    // Frees owned keys and values but keeps all storage for refilling.
    void Clear()
    {
        Bucket::ClearEach(buckets);
        entryCount = 0;
    }

    // What Clear does to the buckets [first, end) alone: clearing every bucket so, in
    // any order, leaves the map as Clear does.
    void ClearBuckets(std::int32_t first, std::int32_t end)
    {
        for (std::int32_t b = first; b < end; ++b)
            entryCount -= buckets[b].Count();
        Bucket::ClearEach(buckets, first, end);
    }

private:
    static std::uint32_t HashOf(const WideString& key) { return HashWideText(key.data); }
    static std::uint32_t HashOf(const char* key) { return HashNarrowText(key); }
    static bool SameKey(const WideString& a, const WideString& b) { return a.Equals(b); }
    static bool SameKey(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
    template <class Key>
    static std::uint32_t HashOf(const Key& key) { return key.Hash(); }
    template <class Key>
    static bool SameKey(const Key& a, const Key& b) { return a == b; }

    static std::int32_t Handle(std::uint32_t bucket, std::int32_t node)
    {
        return static_cast<std::int32_t>(bucket << 16 | static_cast<std::uint32_t>(node));
    }
    static std::int32_t BucketIndex(std::int32_t handle) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(handle) >> 16); }
    static std::int32_t NodeIndex(std::int32_t handle) { return handle & 0xFFFF; }

    std::int32_t AppendNode(Bucket& bucket)
    {
        if (bucket.freeHead == -1 && bucket.Count() >= maxNodesPerBucket)
            RaiseError("HashMap::Set > bucket full", hashMapSource, __LINE__);
        if (!bucket.IsEmpty())
            ++collisionCount;
        ++entryCount;
        return bucket.InsertBefore(-1);
    }

    static std::int32_t FindNode(const Bucket& bucket, const K& key)
    {
        for (std::int32_t i = bucket.head; i != -1; i = bucket.node(i).next)
            if (SameKey(bucket[i].key, key))
                return i;
        return -1;
    }
};
