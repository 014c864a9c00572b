/*
 * Checks that an armed allocation hook fails just the chosen call, counting Malloc and Realloc
 * together.
 */
#include "Port/w32/allocation.h"

#include <gtest/gtest.h>

TEST(AllocationHook, CountsAndFailsTheChosenCall)
{
    port::AllocationHook::Arm(2);
    void* first = port::Malloc(8);
    void* second = port::Malloc(8);
    void* third = port::Realloc(first, 16);
    port::AllocationHook::Disarm();
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(third, nullptr);
    EXPECT_EQ(port::AllocationHook::Calls(), 3);
    // Realloc took over first, so third alone is freed.
    port::Free(third);
}
