/*
 * Checks the port's windows, which are SDL windows driven through the Win32 calls. The tests make
 * a window with MakeWindow, act on it, and compare the recorded messages in seen and the state
 * read back through the API. Where messages are counted, seen is often cleared just before the
 * step of interest, and Only picks the message kinds that matter so that others do not disturb the
 * count.
 */
#include "windowfixture.h"

#include "Port/w32/lasterror.h"
#include "Port/w32/windowhooks.h"

#include <SDL.h>

namespace {

using Window = WindowTest;

constexpr DWORD decorated = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;

TEST_F(Window, CreationHandsTheParameterToWmNcCreate)
{
    MakeWindow(decorated, false);
    EXPECT_EQ(creationParameter, this);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(GetWindowLongPtrA(window, GWL_STYLE), LONG_PTR(decorated));
}

TEST_F(Window, OnlyASizingFrameLetsTheUserResize)
{
    const auto resizable = [](HWND w) { return (SDL_GetWindowFlags(w->sdlWindow) & SDL_WINDOW_RESIZABLE) != 0; };
    MakeWindow(decorated, false);
    EXPECT_TRUE(resizable(window));
    // The first style has a caption but no sizing border, the second no frame at all; both must
    // stay fixed.
    for (const DWORD style : {DWORD{WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU}, DWORD{WS_POPUP}}) {
        HWND fixed = CreateWindowExA(0, className, "fixed", style, 0, 0, 100, 100, nullptr, nullptr, nullptr, this);
        ASSERT_NE(fixed, nullptr);
        EXPECT_FALSE(resizable(fixed)) << std::hex << style;
        DestroyWindow(fixed);
    }
}

TEST_F(Window, RefusedCreationLeavesNoWindow)
{
    MakeWindow(decorated, false);
    // From here the window procedure answers WM_NCCREATE with FALSE, which makes CreateWindowExA
    // give up: WM_DESTROY is sent, null is returned and the title cannot be found.
    answerToNcCreate = FALSE;
    seen.clear();
    EXPECT_EQ(CreateWindowExA(0, className, "refused", decorated, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(Only(seen, {WM_NCCREATE, WM_DESTROY}).size(), 2u);
    EXPECT_EQ(FindWindowA(className, "refused"), nullptr);
}

TEST_F(Window, ClassRegistrationErrors)
{
    MakeWindow(decorated, false);
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", decorated, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);

    WNDCLASSEXA again{};
    again.cbSize = sizeof(again);
    again.lpfnWndProc = DefWindowProcA;
    again.lpszClassName = "recordingwindow"; // names match in any case
    EXPECT_EQ(RegisterClassExA(&again), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);

    // The window made at the start still belongs to this class, and a class in use cannot be
    // unregistered.
    EXPECT_FALSE(UnregisterClassA(className, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
}

TEST_F(Window, FirstShowSendsSizeAndActivationAtOnce)
{
    MakeWindow(decorated, false);
    EXPECT_FALSE(ShowWindow(window, SW_SHOWNORMAL));
    const std::vector<SeenMessage> sent = Only(seen, {WM_SIZE, WM_ACTIVATEAPP});
    ASSERT_EQ(sent.size(), 2u);
    // lParam packs the client size, width 640 in the low word and height 480 in the high word.
    EXPECT_EQ(sent[0], (SeenMessage{WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 480)}));
    EXPECT_EQ(sent[1], (SeenMessage{WM_ACTIVATEAPP, 1, 0}));
    EXPECT_EQ(GetForegroundWindow(), window);

    seen.clear();
    EXPECT_TRUE(ShowWindow(window, SW_SHOW));
    EXPECT_TRUE(Only(seen, {WM_SIZE, WM_ACTIVATEAPP}).empty());
}

TEST_F(Window, ShowStatesFollowTheCommands)
{
    MakeWindow();
    struct Case {
        int command;
        bool iconic;
        bool zoomed;
        std::vector<WPARAM> sizes;
    };
    // Each case starts from the state the one before left, so the order matters. SW_SHOW after
    // minimising leaves the window iconic and sends no WM_SIZE, hence the empty list;
    // SW_SHOWNORMAL after maximising sends SIZE_RESTORED.
    const Case cases[] = {
        {SW_SHOWMINNOACTIVE, true, false, {SIZE_MINIMIZED}},
        {SW_SHOW, true, false, {}},
        {SW_RESTORE, false, false, {SIZE_RESTORED}},
        {SW_MAXIMIZE, false, true, {SIZE_MAXIMIZED}},
        {SW_SHOWNORMAL, false, false, {SIZE_RESTORED}},
        {SW_MINIMIZE, true, false, {SIZE_MINIMIZED}},
    };
    for (const Case& c : cases) {
        seen.clear();
        ShowWindow(window, c.command);
        EXPECT_EQ(bool(IsIconic(window)), c.iconic) << c.command;
        EXPECT_EQ(bool(IsZoomed(window)), c.zoomed) << c.command;
        const std::vector<SeenMessage> sizes = Only(seen, {WM_SIZE});
        ASSERT_EQ(sizes.size(), c.sizes.size()) << c.command;
        for (std::size_t i = 0; i < sizes.size(); ++i)
            EXPECT_EQ(sizes[i].wParam, c.sizes[i]) << c.command;
    }
    // ShowWindow returns whether the window was visible before: TRUE for the first hide, FALSE for
    // the second.
    EXPECT_TRUE(ShowWindow(window, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_FALSE(ShowWindow(window, SW_HIDE));
}

TEST_F(Window, PaintingComesUntilTheWindowIsValidated)
{
    MakeWindow(decorated, false);
    ShowWindow(window, SW_SHOWNORMAL);
    seen.clear();
    UpdateWindow(window);
    EXPECT_EQ(Only(seen, {WM_PAINT}).size(), 1u) << "sent at once";

    MSG message{};
    // Reading WM_PAINT with PM_REMOVE does not use it up; it comes back until BeginPaint and
    // EndPaint have validated the window.
    ASSERT_TRUE(PeekMessageA(&message, window, WM_PAINT, WM_PAINT, PM_REMOVE));
    ASSERT_TRUE(PeekMessageA(&message, window, WM_PAINT, WM_PAINT, PM_REMOVE)) << "not removed by reading";
    PAINTSTRUCT paint{};
    EXPECT_EQ(BeginPaint(window, &paint), static_cast<HDC>(window));
    EXPECT_EQ(paint.rcPaint.right, 640);
    EXPECT_EQ(FillRect(paint.hdc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
    EndPaint(window, &paint);
    EXPECT_FALSE(PeekMessageA(&message, window, WM_PAINT, WM_PAINT, PM_REMOVE));
    seen.clear();
    UpdateWindow(window);
    EXPECT_TRUE(seen.empty());
}

TEST_F(Window, OuterPlacementCountsTheFrameExtra)
{
    const RECT borders{4, 30, 4, 4};
    port::SetFrameExtra(&borders);
    MakeWindow(decorated);

    RECT rect{0, 0, 800, 600};
    ASSERT_TRUE(AdjustWindowRectEx(&rect, decorated, FALSE, 0));
    // The rectangle grows outwards by the frame: left 0 - 4, top 0 - 30, right 800 + 4, bottom 600
    // + 4. A popup has no frame and keeps its size.
    EXPECT_EQ(rect.left, -4);
    EXPECT_EQ(rect.top, -30);
    EXPECT_EQ(rect.right, 804);
    EXPECT_EQ(rect.bottom, 604);
    RECT popup{0, 0, 800, 600};
    AdjustWindowRectEx(&popup, WS_POPUP, FALSE, 0);
    EXPECT_EQ(popup.left, 0);
    EXPECT_EQ(popup.bottom, 600);

    // These are outer measures. The client area is 808 - 4 - 4 = 800 by 634 - 30 - 4 = 600, and
    // its corner lies at 100 + 4 = 104 and 50 + 30 = 80.
    ASSERT_TRUE(SetWindowPos(window, HWND_TOPMOST, 100, 50, 808, 634, SWP_FRAMECHANGED));
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    EXPECT_EQ(origin.x, 104);
    EXPECT_EQ(origin.y, 80);
    EXPECT_TRUE(GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);

    // SWP_NOMOVE and SWP_NOSIZE make the call ignore 0, 0, 10, 10; only the topmost state changes.
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOSIZE);
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 800);
    EXPECT_FALSE(GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);

    // Borderless: the outer window is the client area.
    SetWindowLongPtrA(window, GWL_STYLE, WS_POPUP | WS_VISIBLE);
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 1024, 768, SWP_FRAMECHANGED);
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 1024);
    EXPECT_EQ(client.bottom, 768);
}

TEST_F(Window, WorkAreaIsTheDisplaysOrTheTests)
{
    RECT area{};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
    EXPECT_GT(area.right - area.left, 0);
    const RECT injected{0, 30, 1024, 768};
    // Once set, this rectangle replaces the display's own work area, which gives the test fixed
    // numbers.
    port::SetWorkArea(&injected);
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
    EXPECT_EQ(area.top, 30);
    EXPECT_EQ(area.right, 1024);
    EXPECT_FALSE(SystemParametersInfoA(0x1234, 0, &area, 0));
}

TEST_F(Window, LongValuesAndLookups)
{
    MakeWindow(decorated);
    int object = 0;
    EXPECT_EQ(SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&object)), 0);
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&object));
    EXPECT_TRUE(GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE);

    // Class names match in any case, and a null title matches any window of the class.
    EXPECT_EQ(FindWindowA("RECORDINGWINDOW", nullptr), window);
    EXPECT_EQ(FindWindowA(className, "test"), window);
    EXPECT_EQ(FindWindowA(className, "other"), nullptr);
    SetWindowTextA(window, "other");
    EXPECT_EQ(FindWindowA(className, "other"), window);
    EXPECT_TRUE(SetForegroundWindow(window));
    EXPECT_EQ(GetForegroundWindow(), window);
}

TEST_F(Window, DestroyingSendsWmDestroyAndDropsQueuedMessages)
{
    MakeWindow(decorated);
    SDL_Event close{};
    close.window.type = SDL_WINDOWEVENT;
    close.window.windowID = SDL_GetWindowID(window->sdlWindow);
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&close);
    MSG message{};
    // PM_NOREMOVE leaves the close message in the queue, so the empty queue after DestroyWindow
    // shows that it was dropped there.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_CLOSE, WM_CLOSE, PM_NOREMOVE));

    HWND gone = window;
    window = nullptr;
    EXPECT_TRUE(DestroyWindow(gone));
    EXPECT_EQ(Only(seen, {WM_DESTROY}).size(), 1u);
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    // The handle is stale now and has to be refused with an error.
    EXPECT_FALSE(DestroyWindow(gone));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(IsWindowVisible(gone));
}

} // namespace
