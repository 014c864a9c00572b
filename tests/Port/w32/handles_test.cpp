#include "Port/w32/handles.h"

#include "Port/w32/file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace {

// A static object made before the tests run closes this handle at exit, before the table
// names what is still open.
HANDLE closedAtExit = nullptr;
struct CloseAtExit {
    ~CloseAtExit()
    {
        if (closedAtExit)
            CloseHandle(closedAtExit);
    }
} closeAtExit;

HANDLE OpenDevNull() { return CreateFileA("/dev/null", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr); }

#ifdef __SANITIZE_ADDRESS__
// The sanitizers' symbolizer names the function of the call that opened it, and the leak
// check fails the program: the handle's record is lost memory.
constexpr const char* openedNeverClosed = "Handle never closed: file, opened in .*OpenDevNull";
constexpr bool leakCheckFails = true;
#else
constexpr const char* openedNeverClosed = "Handle never closed: file, opened at 0x";
constexpr bool leakCheckFails = false;
#endif

bool EndedAsExpected(int status) { return WIFEXITED(status) && (WEXITSTATUS(status) != 0) == leakCheckFails; }

bool NamesOneHandle(const std::string& output)
{
    const std::size_t first = output.find("never closed");
    return first != std::string::npos && output.find("never closed", first + 1) == std::string::npos;
}

TEST(HandlesAtExit, OneNeverClosedIsNamedWithWhereItWasOpenedAndOneClosedAtExitIsNot)
{
    // A fresh copy of the program, which ends through exit: no handle of another test is open.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            closedAtExit = OpenDevNull();
            OpenDevNull();
            std::exit(0);
        },
        EndedAsExpected, testing::AllOf(testing::ContainsRegex(openedNeverClosed), testing::Truly(NamesOneHandle)));
    GTEST_FLAG_SET(death_test_style, style);
}

} // namespace
