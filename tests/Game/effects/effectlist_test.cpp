/*
 * Checks how a list of reusable effects is built, lent out and emptied, with an element type that
 * tallies its constructions, stops and deletions. The tallies are static, so they outlive each
 * list and the fixture has to zero them before every test. Acquire goes by whether an element is
 * active, so the tests make elements busy with Start and idle again with Stop.
 */
#include "Game/effects/effectlist.h"

#include "Engine/ieffect.h"

#include <gtest/gtest.h>

namespace {

// Counts how many were built, stopped and deleted.
class CountingEffect : public IEffect {
public:
    static inline int built = 0;
    static inline int stopped = 0;
    static inline int deleted = 0;

    // Below 0 is idle, and 0 or more is busy.
    int state = -1;

    CountingEffect() { ++built; }
    ~CountingEffect() override { ++deleted; }
    void Start() { state = 0; }
    void Render() override {}
    bool IsActive() override { return state >= 0; }
    void Update(float) override {}
    void Stop() override
    {
        ++stopped;
        state = -1;
    }
};

class EffectListTest : public testing::Test {
protected:
    EffectListTest() { CountingEffect::built = CountingEffect::stopped = CountingEffect::deleted = 0; }
    EffectList<CountingEffect> list;
};

TEST_F(EffectListTest, AnEmptyListKeepsItsDepthAndHandsOutNothing)
{
    list.Create(0, 5);
    EXPECT_EQ(list.elements.count, 0);
    EXPECT_EQ(list.defaultDepth, 5);
    EXPECT_EQ(list.Acquire(), nullptr);
    // A negative count is taken like 0: no elements, but the new depth is still stored.
    list.Create(-3, 6);
    EXPECT_EQ(list.elements.count, 0);
    EXPECT_EQ(list.defaultDepth, 6);
    list.Clear();
    EXPECT_EQ(CountingEffect::stopped, 0);
}

TEST_F(EffectListTest, HandsOutTheFirstIdleElementAtTheDefaultDepthWithoutMarkingIt)
{
    list.Create(3, 2.5f);
    CountingEffect* first = list.Acquire();
    ASSERT_EQ(first, list.elements[0]);
    EXPECT_EQ(list.Acquire(), first) << "not started, so handed out again";
    first->Start();
    // Differs from the list's 2.5, so the checks below can tell when Acquire sets the depth again.
    first->SetDepth(9);
    CountingEffect* second = list.Acquire();
    EXPECT_EQ(second, list.elements[1]);
    second->Start();
    list.elements[2]->Start();
    list.elements[2]->state = 100; // finished but held still counts as busy

    EXPECT_EQ(list.Acquire(), nullptr);
    EXPECT_EQ(first->GetDepth(), 9) << "a full list changes nothing";
    EXPECT_EQ(CountingEffect::built, 3);

    first->Stop();
    EXPECT_EQ(list.Acquire(), first) << "ended, it comes back";
    EXPECT_EQ(first->GetDepth(), 2.5f);
}

TEST_F(EffectListTest, CreateAndClearStopAndDeleteTheOldElementsFirst)
{
    list.Create(4, 1);
    list.elements[1]->Start();
    list.Create(2, 3);
    // Only one of the four was started, so a count of 4 shows that idle elements are stopped as
    // well.
    EXPECT_EQ(CountingEffect::stopped, 4);
    EXPECT_EQ(CountingEffect::deleted, 4);
    EXPECT_EQ(list.elements.count, 2);
    // The tally runs on over both calls: 4 + 2.
    EXPECT_EQ(CountingEffect::built, 6);
    const int capacity = list.elements.capacity;
    list.Clear();
    EXPECT_EQ(CountingEffect::deleted, 6);
    EXPECT_EQ(list.elements.count, 0);
    EXPECT_EQ(list.elements.capacity, capacity) << "storage kept";
    {
        EffectList<CountingEffect> owned;
        owned.Create(3, 0);
    }
    // The 6 deleted before plus the 3 of the inner list, which went out of scope without a Clear.
    EXPECT_EQ(CountingEffect::deleted, 9) << "the destructor deletes its elements";
}

} // namespace
