/*
 * Exercises window class registration, the window procedure and thread start. The fixture
 * registers a class under the application name and creates a window whose creation parameter is a
 * scripted window object. Messages then go through WindowProc to that object first and get a
 * default answer if it declines them. The name must be set before the class is registered, and the
 * window destroyed before the class is unregistered.
 */
#include "Strevan/Win32/win32.h"

#include "Port/w32/lasterror.h"
#include "Strevan/Graphics/iwindow.h"
#include "Strevan/Win32/identity.h"
#include "support/raisefilter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Handles only the messages it is told to, with the answer it is told.
class ScriptedWindow : public IWindow {
public:
    void Destroy() override {}
    bool IsCloseRequested() override { return false; }
    void SetCloseRequested(bool) override {}
    bool PumpMessages() override { return false; }
    // Notes the message before deciding, so declined ones are recorded too. The result is written
    // only for the handled message; otherwise the caller has to supply the answer.
    bool HandleMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT* result) override
    {
        received.push_back(message);
        if (message != handledMessage)
            return false;
        *result = answer;
        return true;
    }
    void WaitMessage() override {}
    bool HasMessages() override { return false; }
    void SetTitle(const char*) override {}
    void SetSize(std::int32_t, std::int32_t) override {}
    void SetPosition(std::int32_t, std::int32_t) override {}
    void GetClientOrigin(std::int32_t*, std::int32_t*) override {}
    void Show() override {}
    void Hide() override {}
    bool IsVisible() override { return false; }
    bool IsCursorInClient() override { return false; }
    void Activate() override {}
    bool IsActive() override { return false; }
    void Minimize() override {}
    HWND GetHandle() override { return nullptr; }

    UINT handledMessage = WM_NULL;
    LRESULT answer = 0;
    std::vector<UINT> received;
};

class WindowProcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SetApplicationName("Window procedure test");
        RegisterWindowClass(nullptr, 0x1F, 0);
        window = CreateWindowExA(0, GetApplicationName(), "", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, nullptr,
                                 &object);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        // The handle is null when creation failed or a test has already destroyed the window.
        if (window)
            DestroyWindow(window);
        UnregisterClassA(GetApplicationName(), nullptr);
    }

    ScriptedWindow object;
    HWND window = nullptr;
};

TEST_F(WindowProcTest, WindowObjectComesFromTheCreationParameter)
{
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&object));
    object.handledMessage = WM_KEYDOWN;
    object.answer = 77;
    // The object's own answer, 77, comes back unchanged, which shows that the stored pointer is
    // the one used.
    EXPECT_EQ(WindowProc(window, WM_KEYDOWN, 'A', 0), 77);
}

TEST_F(WindowProcTest, UnhandledMessagesGetTheirDefaults)
{
    EXPECT_EQ(WindowProc(window, WM_MOUSEACTIVATE, 0, 0), MA_ACTIVATEANDEAT);
    EXPECT_EQ(WindowProc(window, WM_TIMER, 1, 0), 0);
    // The default procedure shows the class cursor, the arrow.
    EXPECT_EQ(WindowProc(window, WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), TRUE);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
    // Three entries for three calls also means that no message from the window's creation reached
    // the object.
    EXPECT_EQ(object.received.size(), 3u) << "the object saw each first";

    object.handledMessage = WM_MOUSEACTIVATE;
    object.answer = 1;
    EXPECT_EQ(WindowProc(window, WM_MOUSEACTIVATE, 0, 0), 1);
}

TEST_F(WindowProcTest, DestroyForgetsTheWindowObjectAndPostsNoQuit)
{
    HWND gone = window;
    // Cleared so that TearDown does not destroy the same window twice.
    window = nullptr;
    DestroyWindow(gone);
    EXPECT_EQ(object.received.back(), WM_DESTROY);
    MSG message;
    // The filter covers WM_QUIT alone, so other queued messages cannot satisfy the check.
    EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST(RegisterWindowClass, FailureRaisesWithTheRecordOfTheClassCode)
{
    // The statement runs in a child process, because the filter ends the process it runs in. The
    // class and the filter vanish with the child. The first registration succeeds and the second
    // fails on the same name.
    EXPECT_EXIT(
        {
            SetUnhandledExceptionFilter(PrintRaisedRecordAndExit);
            SetApplicationName("Twice registered");
            RegisterWindowClass(nullptr, 0x1F, 0);
            RegisterWindowClass(nullptr, 0x1F, 0);
        },
        testing::ExitedWithCode(raisedExitCode),
        "raised 0xE0000002  @ Source/Strevan/Win32/win32:112 lasterror=1410");
}

TEST(StartThread, RunsTheRoutineWithItsParameter)
{
    int value = 0;
    DWORD id = 0;
    HANDLE thread = StartThread(
        [](void* parameter) -> DWORD {
            *static_cast<int*>(parameter) = 5;
            return 9;
        },
        &value, 0, &id);
    ASSERT_NE(thread, nullptr);
    // The routine writes through a pointer to a local variable, so the wait must finish before
    // that value or the exit code is read.
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    GetExitCodeThread(thread, &exitCode);
    EXPECT_EQ(exitCode, 9u);
    EXPECT_EQ(value, 5);
    EXPECT_NE(id, 0u);
    // The caller owns the returned handle and has to close it.
    CloseHandle(thread);
}

} // namespace
