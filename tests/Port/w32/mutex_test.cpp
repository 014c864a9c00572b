/*
 * Checks named mutexes backed by lock files in the folder that XDG_RUNTIME_DIR names. The fixture
 * points that variable at a new temporary folder for each test, so names from one test cannot be
 * found by another. The cases then follow a name through creation, a second handle, release and
 * closing, within one process and across a fork.
 */
#include "Port/w32/mutex.h"
#include "support/childexit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Points the lock folder at a fresh folder for one test.
class MutexFolder : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X's in place, so the pattern has to be a writable array and not
        // a literal.
        char pattern[] = "/tmp/mutex_testXXXXXX";
        folder = mkdtemp(pattern);
        const char* previous = std::getenv("XDG_RUNTIME_DIR");
        saved = previous ? previous : "";
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    }
    void TearDown() override
    {
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
        std::filesystem::remove_all(folder);
    }
    std::string folder, saved;
};

TEST_F(MutexFolder, SecondCreateInTheSameProcessReportsAlreadyExists)
{
    HANDLE first = CreateMutexA(nullptr, TRUE, "Orvendel Thornmere");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_TRUE(std::filesystem::exists(folder + "/Orvendel Thornmere.lock"));

    HANDLE second = CreateMutexA(nullptr, TRUE, "Orvendel Thornmere");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(ReleaseMutex(second)); // it owns nothing

    EXPECT_TRUE(ReleaseMutex(first));
    EXPECT_FALSE(ReleaseMutex(first));
    // The name lives until the handle closes.
    HANDLE third = CreateMutexA(nullptr, TRUE, "Orvendel Thornmere");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(third);
    CloseHandle(second);
    CloseHandle(first);

    // With all three handles closed the name is gone, and creating it counts as new: the last
    // error is 0 again.
    HANDLE again = CreateMutexA(nullptr, TRUE, "Orvendel Thornmere");
    EXPECT_EQ(GetLastError(), 0u);
    CloseHandle(again);
}

TEST_F(MutexFolder, AnotherProcessSeesTheName)
{
    HANDLE mine = CreateMutexA(nullptr, TRUE, "game");
    ASSERT_NE(mine, nullptr);
    const pid_t child = fork();
    if (child == 0) {
        HANDLE theirs = CreateMutexA(nullptr, TRUE, "game");
        const bool sawMine = theirs != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
        CloseHandle(theirs);
        // The child's answer reaches the parent as an exit code: 0 when it saw the existing name,
        // 1 otherwise.
        LeaveChild(sawMine ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    CloseHandle(mine);
}

TEST_F(MutexFolder, NameCannotLeaveTheFolder)
{
    HANDLE mutex = CreateMutexA(nullptr, TRUE, "../a/b");
    ASSERT_NE(mutex, nullptr);
    // Each slash becomes an underscore, so ../a/b turns into the plain file name .._a_b.lock.
    EXPECT_TRUE(std::filesystem::exists(folder + "/.._a_b.lock"));
    CloseHandle(mutex);
}

TEST_F(MutexFolder, UnwritableFolderGivesNull)
{
    setenv("XDG_RUNTIME_DIR", "/proc/no-such-folder", 1);
    EXPECT_EQ(CreateMutexA(nullptr, TRUE, "game"), nullptr);
    EXPECT_NE(GetLastError(), 0u);
}

} // namespace
