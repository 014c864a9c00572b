/*
 * Checks a growable array of plain elements through its public fields: how far it grows, where
 * elements land on insertion and removal, and what copying carries over. Each test fills a small
 * pool and compares the used part with an expected vector. The last test needs a process of its
 * own, because a failed growth ends it.
 */
#include "Strevan/Common/mempodpool.h"

#include "support/raisefilter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Contents(const MemPodPool<int>& pool) { return {pool.data, pool.data + pool.count}; }

TEST(MemPodPool, GrowthSteps)
{
    struct Case {
        int step;
        std::vector<int> capacities;
    };
    // With step 0 the capacity starts at 1 and doubles; a step of 16 adds 16 each time.
    for (const Case& c : {Case{0, {1, 2, 4, 8}}, Case{16, {16, 32, 48}}}) {
        MemPodPool<int> pool(0, c.step);
        for (int expected : c.capacities)
            EXPECT_EQ(pool.Grow(), expected) << "step " << c.step;
    }
}

TEST(MemPodPool, PushBackGrowsWhenFull)
{
    MemPodPool<int> pool;
    for (int i = 0; i < 5; ++i)
        pool.PushBack(i);
    // Five pushes pass through capacities 1, 2, 4 and 8.
    EXPECT_EQ(pool.capacity, 8);
    EXPECT_EQ(Contents(pool), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(MemPodPool, InsertClampsTheIndex)
{
    MemPodPool<int> pool;
    pool.PushBack(1);
    pool.PushBack(2);
    pool.Insert(-5, 0);
    pool.Insert(99, 3);
    // The clamped inserts have already given {0, 1, 2, 3}, so this in-range index puts 9 before
    // the 2.
    pool.Insert(2, 9);
    EXPECT_EQ(Contents(pool), (std::vector<int>{0, 1, 9, 2, 3}));
}

TEST(MemPodPool, RemoveAtKeepsTheOrder)
{
    MemPodPool<int> pool;
    for (int i = 0; i < 4; ++i)
        pool.PushBack(i);
    pool.RemoveAt(1);
    // After the first removal the pool is {0, 2, 3}, so index 2 now names the 3.
    pool.RemoveAt(2);
    EXPECT_EQ(Contents(pool), (std::vector<int>{0, 2}));
}

TEST(MemPodPool, ReserveIsExactAndNeverShrinks)
{
    MemPodPool<int> pool(0, 16);
    pool.Reserve(5);
    EXPECT_EQ(pool.capacity, 5);
    pool.Reserve(3);
    EXPECT_EQ(pool.capacity, 5);
    EXPECT_EQ(pool.count, 0);
}

TEST(MemPodPool, CopyTakesElementsButNotTheStep)
{
    MemPodPool<int> source(0, 16);
    source.PushBack(7);
    source.PushBack(8);
    MemPodPool<int> copy(source);
    // Construction leaves the step at 0, whereas the assignment below takes the source's 16.
    EXPECT_EQ(copy.growStep, 0);
    EXPECT_EQ(copy.capacity, 16);
    EXPECT_EQ(Contents(copy), (std::vector<int>{7, 8}));

    MemPodPool<int> assigned;
    assigned = source;
    EXPECT_EQ(assigned.growStep, 16);
    EXPECT_EQ(Contents(assigned), (std::vector<int>{7, 8}));
    assigned = assigned;
    EXPECT_EQ(Contents(assigned), (std::vector<int>{7, 8}));
}

TEST(MemPodPool, GrowthPastTheCountableRangeRaises)
{
    EXPECT_EXIT(
        {
            SetUnhandledExceptionFilter(PrintRaisedRecordAndExit);
            MemPodPool<char> pool;
            pool.capacity = 0x40000001; // as if that much were held: doubling cannot be counted
            pool.Grow();
        },
        testing::ExitedWithCode(raisedExitCode), "Could not allocate memory\\. @ Source/Strevan/Common/mempodpool:226");
}

} // namespace
