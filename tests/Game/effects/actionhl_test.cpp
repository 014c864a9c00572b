#include "Game/effects/actionhl.h"

#include <gtest/gtest.h>

TEST(ActionHL, EndFrameKeepsTheCountAndRestartsIt)
{
    ActionHL::updatedThisFrame = 3;
    ActionHL::EndFrame();
    EXPECT_EQ(ActionHL::updatedLastFrame, 3);
    EXPECT_EQ(ActionHL::updatedThisFrame, 0);
    ActionHL::EndFrame();
    EXPECT_EQ(ActionHL::updatedLastFrame, 0);
}
