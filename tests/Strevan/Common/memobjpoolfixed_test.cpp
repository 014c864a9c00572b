/*
 * Checks a pool that grows by adding blocks, so elements keep their address, and that builds an
 * element only when it is added. Counted tallies constructions and destructions in static
 * counters, which the fixture resets because they outlive each test. BlockSizes reads the slot
 * records to show how the storage was gained. Inner scopes end a pool's life before the final
 * counts are compared.
 */
#include "Strevan/Common/memobjpoolfixed.h"

#include "support/allocationhook.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Counts constructions and destructions, so each element is seen built and destroyed once.
struct Counted {
    static inline int built = 0;
    static inline int destroyed = 0;
    std::string text = "element";
    Counted() { ++built; }
    // Copies count as built too, otherwise their destruction would unbalance the two totals.
    Counted(const Counted& other) : text(other.text) { ++built; }
    ~Counted() { ++destroyed; }
};

struct Base {
    virtual ~Base() = default;
};
struct Derived : Base {
    static inline int destroyed = 0;
    ~Derived() override { ++destroyed; }
};

class MemObjPoolFixedTest : public testing::Test {
protected:
    void SetUp() override { Counted::built = Counted::destroyed = 0; }
};

std::vector<int> BlockSizes(const MemObjPoolFixed<Counted>& pool)
{
    std::vector<int> sizes;
    // The blockEnd of a block's first slot is the index just past that block, so it leads straight
    // to the next one.
    for (int i = 0; i < pool.capacity; i = pool.slots[i].blockEnd)
        sizes.push_back(pool.slots[i].blockEnd - i);
    return sizes;
}

TEST_F(MemObjPoolFixedTest, GrowsInNewBlocksWithoutMovingElements)
{
    MemObjPoolFixed<Counted> pool;
    Counted* first = pool.Add();
    for (int i = 0; i < 4; ++i) {
        pool.Add();
        EXPECT_EQ(&pool.element(0), first);
    }
    EXPECT_EQ(pool.capacity, 8);
    // Five elements take the capacity through 1, 2, 4 and 8; after the first, each new block is as
    // large as all before it.
    EXPECT_EQ(BlockSizes(pool), (std::vector<int>{1, 1, 2, 4}));
}

TEST_F(MemObjPoolFixedTest, EachElementBuiltAndDestroyedOnce)
{
    {
        MemObjPoolFixed<Counted> pool;
        pool.Add();
        pool.Add();
        pool.Clear();
        EXPECT_EQ(Counted::destroyed, 2);
        pool.Add();
        pool.Add();
        pool.Add();
        pool.DestroyAll();
        // Two from Clear plus the three added since. The element added after DestroyAll is the
        // sixth and goes with the pool.
        EXPECT_EQ(Counted::destroyed, 5);
        EXPECT_EQ(pool.capacity, 0);
        pool.Add();
    }
    EXPECT_EQ(Counted::built, 6);
    EXPECT_EQ(Counted::destroyed, 6);
}

TEST_F(MemObjPoolFixedTest, ClearKeepsStorage)
{
    MemObjPoolFixed<Counted> pool;
    for (int i = 0; i < 4; ++i)
        pool.Add();
    pool.Clear();
    ScopedAllocationHook hook;
    for (int i = 0; i < 4; ++i)
        pool.Add();
    EXPECT_EQ(hook.Calls(), 0);
}

TEST_F(MemObjPoolFixedTest, PolymorphicElementsUseTheVirtualDestructor)
{
    // The fixture resets only the counters of Counted, so this one is set here.
    Derived::destroyed = 0;
    {
        MemObjPoolFixed<Derived> pool;
        pool.Add();
        pool.Add();
        pool.Clear();
        EXPECT_EQ(Derived::destroyed, 2);
        pool.Add();
    }
    EXPECT_EQ(Derived::destroyed, 3);
}

TEST_F(MemObjPoolFixedTest, CopyIsCompactWithDoublingGrowth)
{
    MemObjPoolFixed<Counted> source(16);
    source.Add()->text = "a";
    source.Add()->text = "b";
    MemObjPoolFixed<Counted> copy(source);
    // The copy takes over neither the step of 16 nor the spare capacity; the assignment below
    // likewise keeps the target's own step of 4.
    EXPECT_EQ(copy.growStep, 0);
    EXPECT_EQ(copy.capacity, 2);
    EXPECT_EQ(copy.element(1).text, "b");

    MemObjPoolFixed<Counted> assigned(4);
    assigned.Add();
    assigned = source;
    EXPECT_EQ(assigned.growStep, 4);
    EXPECT_EQ(assigned.count, 2);
    EXPECT_EQ(assigned.element(0).text, "a");
}

TEST_F(MemObjPoolFixedTest, PlainElementsAreZeroFilledAndResizeNeverShrinks)
{
    MemObjPoolFixed<int> pool;
    pool.Resize(4);
    pool.Resize(2);
    pool.Resize(4);
    EXPECT_EQ(pool.capacity, 4);
    EXPECT_EQ(*pool.AddZeroed(), 0);
    EXPECT_EQ(*pool.AddCopy(7), 7);
    MemObjPoolFixed<int> never;
    // Freeing must also work on a pool that has never held a block.
    never.FreeBlocks();
    EXPECT_EQ(never.capacity, 0);
}

} // namespace
