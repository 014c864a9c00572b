#include "Port/w32/handles.h"

#include "Port/w32/file.h"
#include "Port/w32/window.h"
#include "support/childexit.h"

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
HANDLE OpenDevZero() { return CreateFileA("/dev/zero", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr); }

LRESULT PlainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeWindow()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = PlainProcedure;
    windowClass.lpszClassName = "never destroyed";
    RegisterClassExA(&windowClass);
    return CreateWindowExA(0, "never destroyed", "", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
}

#ifdef __SANITIZE_ADDRESS__
// The sanitizers' symbolizer names the function of the call that opened it, and the leak
// check fails the program: the handle's record is lost memory.
std::string OpenedBy(const std::string& opener) { return "opened in .*" + opener; }
constexpr bool leakCheckFails = true;
#else
std::string OpenedBy(const std::string&) { return "opened at 0x"; }
constexpr bool leakCheckFails = false;
#endif

std::string NeverClosed(const std::string& kind, const std::string& opener)
{
    return "Handle never closed: " + kind + ", " + OpenedBy(opener);
}

bool EndedAsExpected(int status) { return WIFEXITED(status) && (WEXITSTATUS(status) != 0) == leakCheckFails; }

bool NamesOneHandle(const std::string& output)
{
    const std::size_t first = output.find("never closed");
    return first != std::string::npos && output.find("never closed", first + 1) == std::string::npos;
}

TEST(HandlesAtExit, OneNeverClosedIsNamedWithWhereItWasOpenedAndOneClosedAtExitIsNot)
{
    struct Case {
        const char* kind;
        void (*open)();
        const char* opener;
    };
    const Case cases[] = {
        {"file", [] { OpenDevNull(); }, "OpenDevNull"},
        {"window", [] { MakeWindow(); }, "MakeWindow"},
    };
    // A fresh copy of the program, which ends through exit: no handle of another test is open.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EXIT(
            {
                closedAtExit = OpenDevNull();
                c.open();
                std::exit(0);
            },
            EndedAsExpected,
            testing::AllOf(testing::ContainsRegex(NeverClosed(c.kind, c.opener)), testing::Truly(NamesOneHandle)));
    }
    GTEST_FLAG_SET(death_test_style, style);
}

// What the parent had open at the fork is the parent's to close: the child names and
// loses only its own.
TEST(HandlesAtExit, AForkedChildLeavingThroughItsEndNamesOnlyWhatItOpened)
{
    HANDLE parents = OpenDevNull();
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            OpenDevZero();
            LeaveChild(0);
        },
        EndedAsExpected,
        testing::AllOf(testing::ContainsRegex(NeverClosed("file", "OpenDevZero")), testing::Truly(NamesOneHandle)));
    GTEST_FLAG_SET(death_test_style, style);
    CloseHandle(parents);
}

} // namespace
