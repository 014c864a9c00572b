#include "Game/core/recentpicks.h"

#include "Strevan/Common/rngtwister.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Every pick is used: of n choices, none of the newest (n / 2 rounded half up) comes
// again, and every choice turns up.
TEST(PickAvoidingRecent, NeverRepeatsTheNewestPicks)
{
    RNGTwister rng;
    rng.Seed(11);
    for (const int count : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(count);
        const int kept = count == 1 ? 0 : (count + 1) / 2;
        MemPodPool<std::int32_t> history;
        std::vector<int> picks;
        for (int i = 0; i < 60; ++i) {
            const int pick = PickAvoidingRecent(history, count, rng);
            ASSERT_GE(pick, 0);
            ASSERT_LT(pick, count);
            const auto recent = picks.end() - std::min<std::ptrdiff_t>(kept, static_cast<std::ptrdiff_t>(picks.size()));
            EXPECT_EQ(std::find(recent, picks.end(), pick), picks.end());
            picks.push_back(pick);
            history.PushBack(pick);
        }
        for (int choice = 0; choice < count; ++choice)
            EXPECT_NE(std::find(picks.begin(), picks.end(), choice), picks.end());
    }
}

// A pick that is not used stays free: the next pick may be the same.
TEST(PickAvoidingRecent, UnusedPicksStayCandidates)
{
    RNGTwister rng;
    rng.Seed(3);
    MemPodPool<std::int32_t> history;
    history.PushBack(0);
    history.PushBack(1);
    history.PushBack(2);
    // Of three, the newest two (1 and 2) stay out: only 0 is left, without a draw.
    EXPECT_EQ(PickAvoidingRecent(history, 3, rng), 0);
    EXPECT_EQ(PickAvoidingRecent(history, 3, rng), 0);
    EXPECT_EQ(history.count, 2);
    EXPECT_EQ(rng.GetDrawCount(), 0u);
}

} // namespace
