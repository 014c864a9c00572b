/*
 * Checks that memory is copied only from this process and only where it is readable, with a failed
 * read reported as FALSE instead of a fault.
 */
#include "Port/w32/toolhelp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {

TEST(Toolhelp32ReadProcessMemory, ReadsMappedAndRefusesUnmapped)
{
    const char source[] = "stack words";
    char copy[sizeof source] = {};
    SIZE_T read = 0;
    // Process id 0 stands for the calling process; 12 bytes are copied, the 11 characters and the
    // terminator.
    ASSERT_TRUE(Toolhelp32ReadProcessMemory(0, source, copy, sizeof source, &read));
    EXPECT_EQ(read, sizeof source);
    EXPECT_STREQ(copy, source);

    // A page that is reserved but unreadable, and address 0.
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(page, MAP_FAILED);
    EXPECT_FALSE(Toolhelp32ReadProcessMemory(0, page, copy, 8, &read));
    EXPECT_EQ(read, 0u);
    EXPECT_FALSE(Toolhelp32ReadProcessMemory(static_cast<DWORD>(getpid()), nullptr, copy, 8, &read));
    munmap(page, 4096);

    // Another process id is refused even though the address is readable here.
    EXPECT_FALSE(Toolhelp32ReadProcessMemory(static_cast<DWORD>(getpid()) + 1, source, copy, 4, &read));
}

} // namespace
