/*
 * Marks states in the shared current profile and reads them back through IsObjectiveStateSet,
 * clearing the profile before and after so that no mark is carried over.
 */
#include "Game/core/objectivestate.h"

#include "Game/core/players.h"

#include <gtest/gtest.h>

TEST(IsObjectiveStateSet, SeenOrDoneInTheCurrentProfile)
{
    PlayerProfile& profile = *GetCurrentProfile();
    profile.Clear();
    EXPECT_FALSE(IsObjectiveStateSet(-1)) << "no objective";
    EXPECT_FALSE(IsObjectiveStateSet(3)) << "hidden";
    profile.MarkStateSeen(3);
    EXPECT_TRUE(IsObjectiveStateSet(3));
    profile.MarkStateDone(4);
    EXPECT_TRUE(IsObjectiveStateSet(4));
    EXPECT_FALSE(IsObjectiveStateSet(5));
    profile.Clear();
}
