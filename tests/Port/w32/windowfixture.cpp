/*
 * Makes one window under SDL's offscreen driver and records what its procedure receives in a
 * static list, since a window procedure is called without a fixture object. A test calls
 * MakeWindow and then Feed or Pump, which return just the messages recorded during that call.
 * SetUp resets the static state and TearDown empties the queue, so that one test's leftovers don't
 * reach the next.
 */
#include "windowfixture.h"

#include "Port/w32/windowhooks.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

std::vector<SeenMessage> WindowTest::seen;
LRESULT WindowTest::answerToNcCreate = TRUE;
void* WindowTest::creationParameter = nullptr;

LRESULT WindowTest::Record(HWND target, UINT message, WPARAM wParam, LPARAM lParam)
{
    seen.push_back({message, wParam, lParam});
    if (message == WM_NCCREATE) {
        creationParameter = reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams;
        return answerToNcCreate;
    }
    if (message == WM_CLOSE) // kept, as the game keeps it
        return 0;
    return DefWindowProcA(target, message, wParam, lParam);
}

void WindowTest::SetUp()
{
    // Must come before SDL's video starts, as the driver is chosen then.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // SDL's events run from the game's start (ListenForCloseSignals), before any window.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    seen.clear();
    answerToNcCreate = TRUE;
    creationParameter = nullptr;
}

void WindowTest::TearDown()
{
    // A test that destroys its window itself sets window to null first. The class goes after its
    // window, because a class still in use can't be unregistered.
    if (window)
        DestroyWindow(window);
    UnregisterClassA(className, nullptr);
    port::SetWorkArea(nullptr);
    port::SetFrameExtra(nullptr);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

HWND WindowTest::MakeWindow(DWORD style, bool show)
{
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = classStyle;
    windowClass.lpfnWndProc = Record;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = className;
    EXPECT_NE(RegisterClassExA(&windowClass), 0);
    window = CreateWindowExA(0, className, "test", style, 10, 20, 640, 480, nullptr, nullptr, nullptr, this);
    EXPECT_NE(window, nullptr);
    if (window && show)
        ShowWindow(window, SW_SHOWNORMAL);
    // Pumping before the copy moves the messages of creation and showing into seenWhileMade, so a
    // test's first Feed doesn't return them.
    Pump();
    seenWhileMade = seen;
    seen.clear();
    return window;
}

std::vector<SeenMessage> WindowTest::Pump()
{
    // An index and not an iterator, since Record's push_back may reallocate the list during
    // dispatch.
    const std::size_t before = seen.size();
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
        if (message.message == WM_PAINT) // the recording procedure never paints
            ValidateRect(message.hwnd, nullptr);
    }
    return {seen.begin() + static_cast<std::ptrdiff_t>(before), seen.end()};
}

std::vector<SeenMessage> WindowTest::Feed(SDL_Event& event)
{
    EXPECT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    return Pump();
}

std::vector<SeenMessage> WindowTest::Only(const std::vector<SeenMessage>& messages, std::vector<UINT> numbers)
{
    std::vector<SeenMessage> kept;
    std::copy_if(messages.begin(), messages.end(), std::back_inserter(kept), [&numbers](const SeenMessage& m) {
        return std::find(numbers.begin(), numbers.end(), m.message) != numbers.end();
    });
    return kept;
}
