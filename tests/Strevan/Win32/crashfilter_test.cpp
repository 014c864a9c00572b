/*
 * Crashes child processes on purpose and checks what the crash filter leaves behind. EXPECT_EXIT
 * runs its statement in a child, where Arm installs the filter and the crash follows; the parent
 * matches the child's error output and exit status, then reads crash.txt from the folder both
 * know. The three tests cover a bad memory access, a raised error and an exception nobody catches.
 */
#include "Strevan/Win32/crashfilter.h"

#include "Port/w32/environment.h"
#include "Port/w32/lasterror.h"
#include "Port/w32/threads.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Win32/identity.h"
#include "Strevan/Win32/systeminfo.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

namespace {

// Both the pointer and its target are volatile, so the compiler can neither assume the null value
// nor drop the write.
volatile int* volatile nowhere = nullptr;

// With the sanitizer on, the null write would be reported by it before the signal under test
// arises.
__attribute__((no_sanitize("undefined"))) void WriteToNull() { *nowhere = 1; }

DWORD ThrowBadAlloc(void*) { throw std::bad_alloc(); }

// Each death test crashes headless with the real filter, writing into its own folder.
class CrashFilter : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/crashfilter_testXXXXXX";
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable array.
        folder = mkdtemp(pattern);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Called inside the child, so the environment, names and filter it sets do not reach the test
    // process or later tests.
    void Arm() const
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SetApplicationName("Orvendel Thornmere");
        SetExeName("orvendel");
        CollectSystemInfo("support@lumenway.example", nullptr, 0);
        port::SetCrashFolder(folder.c_str());
        SetUnhandledExceptionFilter(TopLevelExceptionFilter);
    }

    std::string CrashFile() const
    {
        std::ifstream file(folder + "/crash.txt", std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        // If the file does not exist this is an empty string, and the searches in the tests then
        // fail.
        return text.str();
    }

    std::string folder;
};

TEST_F(CrashFilter, NullWriteIsReportedByOurHandler)
{
    EXPECT_EXIT({ Arm(); WriteToNull(); }, testing::KilledBySignal(SIGSEGV),
                "Orvendel Thornmere(.|\n)*Exception  : 0xC0000005 \\(Access violation\\)\r\n"
                "Memory at address 0x0000000000000000 could not be written.");
    const std::string text = CrashFile();
    EXPECT_NE(text.find("Exe        : orvendel\r\n"), std::string::npos);
    EXPECT_NE(text.find("could not be written.\r\n"), std::string::npos);
    EXPECT_NE(text.find("*----System Information----*\r\nVID:      support@lumenway.example\r\n"), std::string::npos);
}

TEST_F(CrashFilter, StructuredRaiseShowsMessageFileAndLine)
{
    // The record carries the thread's last error, set here whatever earlier tests left.
    EXPECT_EXIT(
        {
            Arm();
            SetLastError(ERROR_INVALID_HANDLE);
            RaiseError("ResourceLoader::Load > broken", "Source/Strevan/Resources/resourceloader", 321);
        },
        testing::ExitedWithCode(1),
        "Exception  : ResourceLoader::Load > broken \\(0x00000006\\)\r\n"
        "File       : Source/Strevan/Resources/resourceloader \\(321\\)");
    EXPECT_NE(CrashFile().find("File       : Source/Strevan/Resources/resourceloader (321)\r\n"), std::string::npos);
}

TEST_F(CrashFilter, UncaughtBadAllocOnAPortThreadReachesTheFilter)
{
    EXPECT_EXIT(
        {
            Arm();
            HANDLE thread = CreateThread(nullptr, 0, ThrowBadAlloc, nullptr, 0, nullptr);
            WaitForSingleObject(thread, INFINITE);
        },
        testing::KilledBySignal(SIGABRT), "Exception  : 0xE06D7363 \\(Unkown error\\)");
    EXPECT_NE(CrashFile().find("*----Call Stack----*\r\nIP:"), std::string::npos);
}

} // namespace
