#include "Game/core/inputblock.h"

#include <gtest/gtest.h>

TEST(InputBlock, LastsTwoCountDownsAndNeverGoesBelowZero)
{
    EXPECT_FALSE(IsInputBlocked());
    CountDownInputBlock();
    BlockInput();
    EXPECT_TRUE(IsInputBlocked());
    CountDownInputBlock();
    EXPECT_TRUE(IsInputBlocked());
    CountDownInputBlock();
    EXPECT_FALSE(IsInputBlocked());
    BlockInput(); // a block after the counter sat at 0 lasts two again
    CountDownInputBlock();
    EXPECT_TRUE(IsInputBlocked());
}
