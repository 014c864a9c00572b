/*
 * Checks that a process pins its thread to the lowest processor its affinity mask allows, with
 * AffinityHook supplying the process and system masks and recording what SetupThreadAffinity asks
 * for, while the printed text is captured for comparison.
 */
#include "Engine/Win32/gameprocess.h"
#include "Engine/Win32/bareprocess.h"

#include "Port/w32/affinity.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SetupThreadAffinity : public testing::Test {
protected:
    std::string RunOnce()
    {
        testing::internal::CaptureStdout();
        process.SetupThreadAffinity();
        return testing::internal::GetCapturedStdout();
    }

    BareProcess process;
};

TEST_F(SetupThreadAffinity, PinsToTheLowestProcessorOnce)
{
    // The process may use processors 2 and 3; the lowest set bit of 0b1100 is 0b0100, so mask 4 is
    // chosen.
    port::AffinityHook::Inject(0b1100, 0b1111);
    const std::string printed = RunOnce();
    EXPECT_EQ(port::AffinityHook::ThreadMaskCalls(), 1);
    EXPECT_EQ(port::AffinityHook::LastThreadMask(), 0b0100u);
    EXPECT_EQ(process.chosenProcessorMask, 0b0100u);
    EXPECT_EQ(printed.rfind("SetupThreadAffinity(): process=0xc, system=0xf\nSetThreadAffinityMask(0x", 0), 0u) << printed;
    EXPECT_TRUE(printed.ends_with(",0x4) ... succeeded\n")) << printed;

    EXPECT_EQ(RunOnce(), "");
    EXPECT_EQ(port::AffinityHook::ThreadMaskCalls(), 1) << "the next frame does nothing";

    // The new mask 0b1000 no longer contains the chosen 0b0100, so the earlier choice cannot
    // stand.
    port::AffinityHook::Inject(0b1000, 0b1111);
    RunOnce();
    EXPECT_EQ(port::AffinityHook::LastThreadMask(), 0b1000u) << "a processor the process lost is chosen again";
}

TEST_F(SetupThreadAffinity, ZeroProcessMaskOnlyPrints)
{
    port::AffinityHook::Inject(0, 0b1111);
    EXPECT_EQ(RunOnce(), "GetProcessAffinityMask() succeeded, but process affinity was zero.\n");
    EXPECT_EQ(port::AffinityHook::ThreadMaskCalls(), 0);
    EXPECT_EQ(process.chosenProcessorMask, 0u);
}

} // namespace
