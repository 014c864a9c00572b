/*
 * Checks the affinity calls twice over: with the masks the machine really has, and with masks set
 * through port::AffinityHook. SetThreadAffinityMask returns the mask in force before it, or 0 on
 * failure, so one call's effect is read from the next call's result.
 */
#include "Port/w32/affinity.h"

#include "Port/w32/threads.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

TEST(GetProcessAffinityMask, RealMaskIsWithinTheSystemMask)
{
    DWORD_PTR process = 0, system = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system));
    EXPECT_NE(process, 0u);
    EXPECT_EQ(process & ~system, 0u);
    // Keeps only the lowest set bit: 0b1100 & (~0b1100 + 1) is 0b0100. One processor taken from
    // the process's own mask is a request the system can grant.
    const DWORD_PTR lowest = process & (~process + 1);
    const DWORD_PTR previous = SetThreadAffinityMask(GetCurrentThread(), lowest);
    EXPECT_EQ(previous, process);
    // Restoring the old mask returns the narrowed one, which proves the first call took effect.
    EXPECT_EQ(SetThreadAffinityMask(GetCurrentThread(), previous), lowest);
}

// Read calls this process has made so far, as /proc/self/io counts them; -1 where the
// system keeps no count.
long long ReadCalls()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "syscr:")
            return value;
    return -1;
}

TEST(GetProcessAffinityMask, AskingEveryFrameReadsNoFile)
{
    DWORD_PTR process = 0, system = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system));
    // Counted after a first ask, so whatever that one had to read is not charged to the loop.
    const long long before = ReadCalls();
    if (before < 0)
        GTEST_SKIP() << "no read count in /proc/self/io";
    for (int frame = 0; frame < 100; ++frame)
        ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system));
    // One read per ask would add at least 100.
    EXPECT_LT(ReadCalls() - before, 10); // the count's own reading, not one per ask
}

TEST(AffinityHook, InjectedMasksAreReportedAndThreadMasksRecorded)
{
    port::AffinityHook::Inject(0b1100, 0b1111);
    DWORD_PTR process = 0, system = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system));
    EXPECT_EQ(process, 0b1100u);
    EXPECT_EQ(system, 0b1111u);
    // The thread has set no mask since the injection, so its previous mask is the injected process
    // mask.
    EXPECT_EQ(SetThreadAffinityMask(GetCurrentThread(), 0b0100), 0b1100u);
    EXPECT_EQ(port::AffinityHook::ThreadMaskCalls(), 1);
    EXPECT_EQ(port::AffinityHook::LastThreadMask(), 0b0100u);
}

TEST(SetThreadAffinityMask, OnlyTheCurrentThreadPseudoHandle)
{
    DWORD_PTR process = 0, system = 0;
    EXPECT_FALSE(GetProcessAffinityMask(reinterpret_cast<HANDLE>(0x1234), &process, &system));
    EXPECT_EQ(SetThreadAffinityMask(reinterpret_cast<HANDLE>(0x1234), 1), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

} // namespace
