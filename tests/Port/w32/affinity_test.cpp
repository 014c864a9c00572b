#include "Port/w32/affinity.h"

#include "Port/w32/threads.h"

#include <gtest/gtest.h>

namespace {

TEST(GetProcessAffinityMask, RealMaskIsWithinTheSystemMask)
{
    DWORD_PTR process = 0, system = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system));
    EXPECT_NE(process, 0u);
    EXPECT_EQ(process & ~system, 0u);
    const DWORD_PTR lowest = process & (~process + 1);
    const DWORD_PTR previous = SetThreadAffinityMask(GetCurrentThread(), lowest);
    EXPECT_EQ(previous, process);
    EXPECT_EQ(SetThreadAffinityMask(GetCurrentThread(), previous), lowest);
}

TEST(AffinityHook, InjectedMasksAreReportedAndThreadMasksRecorded)
{
    port::AffinityHook::Inject(0b1100, 0b1111);
    DWORD_PTR process = 0, system = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system));
    EXPECT_EQ(process, 0b1100u);
    EXPECT_EQ(system, 0b1111u);
    EXPECT_EQ(SetThreadAffinityMask(GetCurrentThread(), 0b0100), 0b1100u);
    EXPECT_EQ(port::AffinityHook::ThreadMaskCalls(), 1);
    EXPECT_EQ(port::AffinityHook::LastThreadMask(), 0b0100u);
    port::AffinityHook::Clear();
}

TEST(SetThreadAffinityMask, OnlyTheCurrentThreadPseudoHandle)
{
    DWORD_PTR process = 0, system = 0;
    EXPECT_FALSE(GetProcessAffinityMask(reinterpret_cast<HANDLE>(0x1234), &process, &system));
    EXPECT_EQ(SetThreadAffinityMask(reinterpret_cast<HANDLE>(0x1234), 1), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

} // namespace
