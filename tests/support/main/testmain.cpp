// Every test program's main: GoogleTest's, with the process-wide state put back before
// each test, ahead of its fixture's construction.
#include "support/main/processreset.h"

#include <gtest/gtest.h>

namespace {
class ResetBeforeEachTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { ResetProcessState(); }
};
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
    return RUN_ALL_TESTS();
}
