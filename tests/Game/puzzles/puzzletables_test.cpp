#include "Game/puzzles/puzzletables.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(PuzzleTables, AreEmptyWhenMainBegins)
{
    // A fresh copy of the program: other tests of this run may fill the tables.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            bool empty = true;
            for (const auto& table : puzzleTables.spiderlingTargets)
                empty = empty && table.slots == nullptr && table.capacity == 0 && table.count == 0
                    && table.growStep == 0;
            std::exit(empty ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
