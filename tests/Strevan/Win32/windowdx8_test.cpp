/*
 * Drives the game window with hand-made messages and checks the effect on the input devices, the
 * scene, the canvas and the window itself. The fixture makes a recording scene the scene manager's
 * root, and a scripted canvas logs the calls it gets and decides whether a display mode is found.
 * Messages go straight to HandleMessage, which updates a device, lets the scene sample it if the
 * window is active, and then closes the sample. The work area, frame size and pointer position
 * come from port hooks, which must be set before the call that reads them.
 */
#include "Strevan/Win32/windowdx8.h"

#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/mousedevice.h"
#include "Engine/Input/typingdevice.h"
#include "Port/w32/ime.h"
#include "Port/w32/pointer.h"
#include "Port/w32/virtualkeys.h"
#include "Port/w32/windowhooks.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Win32/identity.h"
#include "Strevan/Win32/iscene.h"
#include "Strevan/Win32/scenemanager.h"
#include "support/fakecanvas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Records the calls the window makes and answers the mode searches as told.
class ScriptedCanvas : public FakeCanvas {
public:
    // False until CreateDevice has run; the tests below expect a device to be made once and reset
    // from then on.
    bool IsReady() override { return deviceMade; }
    void CreateDevice(HWND, DisplaySettings*) override { Note("CreateDevice"), deviceMade = true; }
    void Init(IWindow*) override { Note("Init"); }
    void InitPresentParams(HWND) override { Note("InitPresentParams"); }
    bool ResetDevice() override { return Note("ResetDevice"), true; }
    void ClearBlack() override { Note("ClearBlack"); }
    void SetPresentParams(DisplaySettings&) override { Note("SetPresentParams"); }
    void ApplyCursor() override { Note("ApplyCursor"); }
    void ShowCursor() override { Note("ShowCursor"); }
    bool HasCursorImage() override { return cursorImage; }
    bool Present() override { return Note("Present"), true; }
    // A failed windowed search also clears the windowed flag, so the settings come back asking for
    // full screen.
    bool ChooseDisplayMode(DisplaySettings& settings) override
    {
        Note("Choose");
        if (!windowedModes)
            settings.windowed = false;
        return windowedModes;
    }
    // Leaves the settings as they are; only the return value tells the outcome.
    bool FindDisplayMode(DisplaySettings&) override { return Note("Find"), fullScreenModes; }

    // Empties the log as it returns it, so the next check sees just the calls made since.
    std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

    bool windowedModes = true;
    bool fullScreenModes = true;
    bool cursorImage = false;
    bool deviceMade = false;

private:
    void Note(const char* call) { calls.push_back(call); }
    std::vector<std::string> calls;
};

// What the scene saw each time the window handed it input.
struct Sample {
    int key;
    int previousKey;
    int keysHeld;
    int buttons[3];
    int wheel;
    int character;
};

// Copies the device values during HandleInput. They cannot be read from the devices afterwards,
// because by the time the message returns the sample is closed and the current values have become
// the previous ones.
class RecordingScene : public IScene {
public:
    RecordingScene(KeyboardDevice& keyboard, MouseDevice& mouse, TypingDevice& typing)
        : keyboard(keyboard), mouse(mouse), typing(typing)
    {
    }
    void SceneEnter() override {}
    void SceneExit() override {}
    void Update(const Timer&) override {}
    void Render() override {}
    void HandleInput() override
    {
        samples.push_back({keyboard.keys[watchedKey], keyboard.previousKeys[watchedKey], keyboard.keysHeld,
                           {mouse.buttons[0], mouse.buttons[1], mouse.buttons[2]}, mouse.axes[2], typing.lastChar});
    }

    int watchedKey = 'A';
    std::vector<Sample> samples;

private:
    KeyboardDevice& keyboard;
    MouseDevice& mouse;
    TypingDevice& typing;
};

DisplaySettings WindowedMode(std::uint32_t width, std::uint32_t height)
{
    // Fields other than the size keep their defaults; tests that want full screen clear the
    // windowed flag themselves.
    DisplaySettings settings;
    settings.width = width;
    settings.height = height;
    return settings;
}

class WindowDX8Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SetApplicationName("Orvendel window test");
        SceneManager::Instance()->root = &scene;
        // Large enough for a 1280 x 768 window without shrinking; tests of the shrink set a
        // smaller area.
        const RECT workArea{0, 0, 1920, 1050};
        port::SetWorkArea(&workArea);
    }

    void TearDown() override
    {
        // The window goes first, since its class cannot be unregistered while a window uses it.
        // The root and the port hooks are shared by the process and would otherwise reach into the
        // next test.
        window.Destroy();
        UnregisterClassA(GetApplicationName(), nullptr);
        SceneManager::Instance()->root = nullptr;
        port::SetWorkArea(nullptr);
        port::SetFrameExtra(nullptr);
    }

    void Create(const DisplaySettings& settings = WindowedMode(1280, 768))
    {
        window.Create("Orvendel Thornmere", settings, 0x1F, 101);
        // Drops the calls made during creation, so a test starts with an empty log.
        canvas.TakeCalls();
    }

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, bool* handled = nullptr)
    {
        // Starts at -1, a value no test expects, so an answer the handler did not write is
        // noticed.
        LRESULT result = -1;
        const bool wasHandled = window.HandleMessage(window.GetHandle(), message, wParam, lParam, &result);
        if (handled)
            *handled = wasHandled;
        return result;
    }

    ScriptedCanvas canvas;
    MouseDevice mouse;
    KeyboardDevice keyboard;
    TypingDevice typing;
    // Declared after the devices it refers to, so they exist before it and outlive it. The window
    // comes last and is therefore destroyed first.
    RecordingScene scene{keyboard, mouse, typing};
    WindowDX8 window;
};

TEST_F(WindowDX8Test, CreatedWindowIsActiveInTheForeground)
{
    Create();
    EXPECT_TRUE(window.IsActive());
    EXPECT_TRUE(window.IsVisible());
    EXPECT_EQ(GetForegroundWindow(), window.GetHandle());
    EXPECT_EQ(FindWindowA("Orvendel window test", "Orvendel Thornmere"), window.GetHandle());
    EXPECT_TRUE(window.ClearTimeResetMarks()) << "a display mode was applied";
    // Asking clears the mark, so the second call finds none.
    EXPECT_FALSE(window.ClearTimeResetMarks());
    EXPECT_EQ(window.GetDisplaySettings().width, 1280u);
}

TEST_F(WindowDX8Test, KeyRepeatsReachTheSceneAsFreshPresses)
{
    Create();
    bool handled = true;
    Send(WM_KEYDOWN, 'A', 0, &handled);
    EXPECT_FALSE(handled) << "keys go on to the default procedure";
    // Bit 30 of lParam says that the key was already down, which makes this a repeat. The key up
    // that follows has bits 30 and 31 set.
    Send(WM_KEYDOWN, 'A', 0x40000000);
    Send(WM_KEYUP, 'A', static_cast<LPARAM>(0xC0000000u));
    ASSERT_EQ(scene.samples.size(), 3u);
    // Each row is key, previous key, keys held. The repeat gives 1, 0, 1 like the first press, so
    // the scene sees a new press; the release gives 0, 1, 0.
    const int expected[3][3] = {{1, 0, 1}, {1, 0, 1}, {0, 1, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(scene.samples[i].key, expected[i][0]) << i;
        EXPECT_EQ(scene.samples[i].previousKey, expected[i][1]) << i;
        EXPECT_EQ(scene.samples[i].keysHeld, expected[i][2]) << i;
    }
}

TEST_F(WindowDX8Test, KeysAreIndexedByTheirOwnVirtualKey)
{
    Create();
    for (WPARAM key : {WPARAM(VK_OEM_PERIOD), WPARAM(VK_DECIMAL), WPARAM(VK_OEM_7)}) {
        Send(WM_KEYDOWN, key);
        // Read from the previous keys because the message has already closed its sample.
        EXPECT_EQ(keyboard.previousKeys[key], 1) << key;
    }
    // The full stop is character 0x2E, which is also VK_DELETE, and the apostrophe is 0x27, also
    // VK_RIGHT. An index taken from the character instead of the virtual key would mark these two.
    EXPECT_EQ(keyboard.previousKeys[VK_DELETE], 0);
    EXPECT_EQ(keyboard.previousKeys[VK_RIGHT], 0);
}

TEST_F(WindowDX8Test, InactiveWindowUpdatesDevicesButNotTheScene)
{
    Create();
    // A wParam of 0 means that the application is losing activation.
    Send(WM_ACTIVATEAPP, 0);
    EXPECT_FALSE(window.IsActive());
    EXPECT_TRUE(window.ClearTimeResetMarks());
    Send(WM_KEYDOWN, 'A');
    Send(WM_LBUTTONDOWN);
    Send(WM_CHAR, 'x');
    EXPECT_TRUE(scene.samples.empty());
    EXPECT_EQ(keyboard.previousKeys['A'], 1);
    EXPECT_EQ(mouse.previousButtons[0], 1);

    Send(WM_SIZE, SIZE_MINIMIZED);
    EXPECT_FALSE(window.IsActive());
    // The restore alone makes the window active again, without another WM_ACTIVATEAPP.
    Send(WM_SIZE, SIZE_RESTORED);
    EXPECT_TRUE(window.IsActive());
}

TEST_F(WindowDX8Test, ButtonsDoubleClicksAndTheCapture)
{
    Create();
    Send(WM_LBUTTONDBLCLK);
    Send(WM_RBUTTONDOWN);
    // The capture lets a release outside the window still arrive. It lasts until the last button
    // is up, not just the one that started it.
    EXPECT_EQ(GetCapture(), window.GetHandle());
    Send(WM_LBUTTONUP);
    EXPECT_EQ(GetCapture(), window.GetHandle()) << "the right button is still down";
    Send(WM_RBUTTONUP);
    EXPECT_EQ(GetCapture(), nullptr);
    ASSERT_EQ(scene.samples.size(), 4u);
    // A double click is stored as 2 and a plain press as 1.
    EXPECT_EQ(scene.samples[0].buttons[0], 2);
    EXPECT_EQ(scene.samples[1].buttons[1], 1);
    EXPECT_EQ(scene.samples[2].buttons[0], 0);
    // The release has already moved into the previous sample, so current and previous agree and no
    // change is left to report.
    EXPECT_EQ(mouse.WasReleased(1), false) << "every message is a complete sample";
}

TEST_F(WindowDX8Test, WheelAddsTheSignedDistance)
{
    Create();
    Send(WM_MOUSEWHEEL, WPARAM(120) << 16);
    // The distance is the signed high word of wParam. The cast to WORD keeps -240 to 16 bits
    // before the shift, and adding it to the earlier 120 gives -120.
    Send(WM_MOUSEWHEEL, WPARAM(static_cast<WORD>(-240)) << 16);
    ASSERT_EQ(scene.samples.size(), 2u);
    EXPECT_EQ(scene.samples[0].wheel, 120);
    EXPECT_EQ(scene.samples[1].wheel, -120);
}

TEST_F(WindowDX8Test, CloseOnlyRaisesTheFlag)
{
    Create();
    bool handled = false;
    // The message counts as handled, so the default procedure does not destroy the window. Whoever
    // reads the flag decides, and may clear it to go on.
    EXPECT_EQ(Send(WM_CLOSE, 0, 0, &handled), 0);
    EXPECT_TRUE(handled);
    EXPECT_TRUE(window.IsCloseRequested());
    EXPECT_TRUE(window.IsVisible());
    EXPECT_FALSE(window.PumpMessages()) << "no quit message";
    window.SetCloseRequested(false);
    EXPECT_FALSE(window.IsCloseRequested());
}

TEST_F(WindowDX8Test, TypedCharactersLastOneSample)
{
    Create();
    Send(WM_CHAR, 0x6F22);
    ASSERT_EQ(scene.samples.size(), 1u);
    EXPECT_EQ(scene.samples[0].character, 0x6F22);
    EXPECT_EQ(typing.lastChar, -1);

    port::SetImeResultString(u"\u6F22\u5B57");
    bool handled = false;
    // Two characters give two samples, three with the WM_CHAR above. Handling the message keeps
    // the default procedure from sending the same characters again.
    EXPECT_EQ(Send(WM_IME_COMPOSITION, 0, GCS_RESULTSTR, &handled), 1);
    EXPECT_TRUE(handled);
    ASSERT_EQ(scene.samples.size(), 3u);
    EXPECT_EQ(scene.samples[1].character, 0x6F22);
    EXPECT_EQ(scene.samples[2].character, 0x5B57);
    EXPECT_EQ(typing.lastChar, -1);
    port::SetImeResultString(u"");
    // Without GCS_RESULTSTR there is no finished text, and the message is left to the default
    // procedure.
    Send(WM_IME_COMPOSITION, 0, 0, &handled);
    EXPECT_FALSE(handled);
}

TEST_F(WindowDX8Test, SystemCommandsAndPowerEvents)
{
    Create();
    bool handled = false;
    // The keyboard menu command is swallowed in a window, so that pressing Alt does not enter the
    // menu loop and hold up the game.
    EXPECT_EQ(Send(WM_SYSCOMMAND, SC_KEYMENU, 0, &handled), 1);
    EXPECT_TRUE(handled);
    Send(WM_SYSCOMMAND, 0xF060, 0, &handled); // close
    EXPECT_FALSE(handled);
    // A nonzero answer tells the system that the background needs no erasing.
    EXPECT_EQ(Send(WM_ERASEBKGND), 1);

    EXPECT_EQ(Send(WM_POWERBROADCAST, PBT_APMSUSPEND), 1);
    EXPECT_TRUE(window.IsSuspended());
    window.ClearTimeResetMarks();
    Send(WM_POWERBROADCAST, PBT_APMRESUMESUSPEND);
    EXPECT_FALSE(window.IsSuspended());

    DisplaySettings fullScreen = WindowedMode(1280, 768);
    fullScreen.windowed = false;
    window.SetDisplayMode(fullScreen);
    Send(WM_SYSCOMMAND, SC_KEYMENU, 0, &handled);
    EXPECT_FALSE(handled) << "full screen leaves system commands to the default procedure";
}

TEST_F(WindowDX8Test, PaintPresentsUnlessSuspended)
{
    Create();
    Send(WM_PAINT);
    EXPECT_EQ(canvas.TakeCalls(), std::vector<std::string>{"Present"});
    // The query already suspends painting, before any PBT_APMSUSPEND arrives.
    Send(WM_POWERBROADCAST, PBT_APMQUERYSUSPEND);
    Send(WM_PAINT);
    EXPECT_TRUE(canvas.TakeCalls().empty());
}

struct FitCase {
    RECT workArea;
    RECT frameExtra;
    RECT expectedOuter;
};

TEST_F(WindowDX8Test, FitWindowCentresAndShrinksWithTheModesRatio)
{
    Create();
    // For 1024 x 738 the width limits: 1024 * 768 / 1280 gives 614, and (738 - 614) / 2 puts the
    // top at 62. The second case shrinks the outer size, frame included, to the same rectangle. In
    // the third 1280 + 8 by 768 + 34 fits as it is, so left is (1920 - 1288) / 2 = 316. In the
    // last the height limits: 760 * 1280 / 768 gives 1266, and left is 100 + 14 / 2 = 107.
    const FitCase cases[] = {
        {{0, 0, 1024, 738}, {0, 0, 0, 0}, {0, 62, 1024, 676}},
        {{0, 0, 1024, 738}, {4, 30, 4, 4}, {0, 62, 1024, 676}},
        {{0, 0, 1920, 1050}, {4, 30, 4, 4}, {316, 124, 1604, 926}},
        {{100, 40, 1380, 800}, {0, 0, 0, 0}, {107, 40, 1373, 800}},
    };
    for (const FitCase& c : cases) {
        port::SetWorkArea(&c.workArea);
        port::SetFrameExtra(&c.frameExtra);
        // Setting the mode fits the window again, so both hooks have to be in place by now.
        window.SetDisplayMode(WindowedMode(1280, 768));
        RECT outer{};
        GetWindowRect(window.GetHandle(), &outer);
        EXPECT_EQ(outer.left, c.expectedOuter.left) << c.workArea.right;
        EXPECT_EQ(outer.top, c.expectedOuter.top) << c.workArea.right;
        EXPECT_EQ(outer.right, c.expectedOuter.right) << c.workArea.right;
        EXPECT_EQ(outer.bottom, c.expectedOuter.bottom) << c.workArea.right;
    }
}

TEST_F(WindowDX8Test, MouseMappingUndoesTheShrink)
{
    const RECT workArea{0, 0, 1024, 738};
    port::SetWorkArea(&workArea);
    Create();
    std::int32_t originX = 0, originY = 0;
    window.GetClientOrigin(&originX, &originY);
    EXPECT_EQ(originY, 62);
    struct Case {
        int clientX, clientY, x, y;
    };
    // The client area is 1024 x 614 for a 1280 x 768 picture, so 512 * 1280 / 1024 = 640 and 307 *
    // 768 / 614 = 384. Fractions are cut: 1023 maps to 1278.75 and becomes 1278.
    for (const Case& c : {Case{0, 0, 0, 0}, Case{512, 307, 640, 384}, Case{1023, 613, 1278, 766}}) {
        port::SetPointer(window.GetHandle(), c.clientX, c.clientY);
        Send(WM_MOUSEMOVE);
        EXPECT_EQ(mouse.axes[0], c.x) << c.clientX;
        EXPECT_EQ(mouse.axes[1], c.y) << c.clientY;
    }
    // The game's transform: half scale, offset 10 client pixels.
    window.SetMouseTransform(0.5f, 0.5f, 10.0f, 0.0f);
    // The pointer has not moved and no message was sent; the new transform maps the last position
    // again, to 644.
    EXPECT_EQ(mouse.axes[0], (1278 + 10) / 2) << "applied at once";
    EXPECT_EQ(mouse.previousAxes[0], 1278);
}

TEST_F(WindowDX8Test, MouseMappingFollowsThePictureInAWindowOfAnotherShape)
{
    Create();
    // The user made the window 1000 x 400: the picture is 667 x 400 between bars at x 0-165
    // and 833-999, as Present draws it.
    ASSERT_TRUE(SetWindowPos(window.GetHandle(), nullptr, 0, 0, 1000, 400, SWP_NOMOVE | SWP_NOZORDER));
    // The new client size is in lParam, the width in the low word and the height in the high word.
    Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(1000, 400));
    struct Case {
        int clientX, clientY, x, y;
    };
    // The scale is 400 / 768, so client x 500 lies 334 pixels into the picture and maps to 640.
    // Client x 166 is the first picture column and gives 0; 832 is the last and gives 1278.
    for (const Case& c : {Case{500, 200, 640, 384}, Case{166, 0, 0, 0}, Case{832, 399, 1278, 766}}) {
        port::SetPointer(window.GetHandle(), c.clientX, c.clientY);
        // A button message maps the pointer too, so a click lands correctly without a move before
        // it.
        Send(WM_LBUTTONDOWN);
        EXPECT_EQ(mouse.axes[0], c.x) << c.clientX;
        EXPECT_EQ(mouse.axes[1], c.y) << c.clientY;
        Send(WM_LBUTTONUP);
    }
}

TEST_F(WindowDX8Test, PointerInClientCountsEveryEdge)
{
    const RECT workArea{0, 0, 1024, 738};
    port::SetWorkArea(&workArea);
    Create();
    struct Case {
        int x, y;
        bool inside;
    };
    // The client area is 1024 x 614, whose last pixel is (1023, 613). The far edges 1024 and 614
    // still count as inside; one step further, 615, does not.
    for (const Case& c : {Case{0, 0, true}, Case{1024, 614, true}, Case{-1, 5, false}, Case{5, 615, false}}) {
        port::SetPointer(window.GetHandle(), c.x, c.y);
        EXPECT_EQ(window.IsCursorInClient(), c.inside) << c.x << "," << c.y;
    }
}

struct ModeCase {
    const char* name;
    bool windowed;
    bool windowedModes;
    bool fullScreenModes;
    std::vector<std::string> searches;
    int failureLine; // 0: a mode is found
};

TEST_F(WindowDX8Test, DisplayModeSearchesFallBackInOrder)
{
    Create();
    // The search for the requested kind of mode runs first, and the other kind is tried when it
    // fails. If both fail an exception is thrown, and its line, 520 or 537, tells which order was
    // used.
    const ModeCase cases[] = {
        {"windowed", true, true, true, {"Choose"}, 0},
        {"windowed falls back to full screen", true, false, true, {"Choose", "Find"}, 0},
        {"windowed, nothing", true, false, false, {"Choose", "Find"}, 520},
        {"full screen", false, true, true, {"Find"}, 0},
        {"full screen falls back to a window", false, true, false, {"Find", "Choose"}, 0},
        {"full screen, nothing", false, false, false, {"Find", "Choose"}, 537},
    };
    for (const ModeCase& c : cases) {
        canvas.windowedModes = c.windowedModes;
        canvas.fullScreenModes = c.fullScreenModes;
        DisplaySettings mode = WindowedMode(1280, 768);
        mode.windowed = c.windowed;
        int line = 0;
        try {
            window.SetDisplayMode(mode);
        } catch (const Exception& failure) {
            line = failure.line;
            EXPECT_STREQ(failure.message, "This program requires functionality that is not available on your video "
                                          "card. A DirectX 8.1 compatible 3D video card is needed to run this program.");
            EXPECT_STREQ(failure.sourceFile, "Source/Strevan/Win32/windowdx8");
        }
        EXPECT_EQ(line, c.failureLine) << c.name;
        std::vector<std::string> calls = canvas.TakeCalls();
        // Cuts off the calls that follow a successful search. The minimum keeps resize from
        // padding a list that is too short.
        calls.resize(std::min(calls.size(), c.searches.size()));
        EXPECT_EQ(calls, c.searches) << c.name;
    }
}

TEST_F(WindowDX8Test, DisplayModeMakesTheDeviceOnceThenResetsIt)
{
    // Calls the window directly, since the fixture's Create would discard the log examined here.
    window.Create("Orvendel Thornmere", WindowedMode(1280, 768), 0x1F, 0);
    const std::vector<std::string> first = canvas.TakeCalls();
    const std::vector<std::string> expectedFirst = {"InitPresentParams", "Choose", "SetPresentParams", "CreateDevice",
                                                    "Init", "ClearBlack", "ApplyCursor"};
    // Compares the last seven calls, so whatever creation did on the canvas before them does not
    // matter.
    EXPECT_EQ(std::vector<std::string>(first.end() - 7, first.end()), expectedFirst);
    window.SetDisplayMode(WindowedMode(1024, 768));
    // The device exists by now, so it is reset, and neither InitPresentParams nor Init runs again.
    EXPECT_EQ(canvas.TakeCalls(),
              (std::vector<std::string>{"Choose", "SetPresentParams", "ResetDevice", "ClearBlack", "ApplyCursor"}));
    EXPECT_EQ(window.GetDisplaySettings().width, 1024u);
}

TEST_F(WindowDX8Test, DisplayChangeWhileIconicWaitsForTheRestore)
{
    Create();
    window.Minimize();
    EXPECT_FALSE(window.IsActive());
    canvas.TakeCalls();
    Send(WM_DISPLAYCHANGE);
    // Nothing reaches the canvas while the window is iconic; the change is held until the window
    // is restored.
    EXPECT_TRUE(canvas.TakeCalls().empty());
    window.Activate();
    EXPECT_TRUE(window.IsActive());
    const std::vector<std::string> calls = canvas.TakeCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "Choose") << "the restore re-applied the mode";
    Send(WM_DISPLAYCHANGE);
    EXPECT_EQ(canvas.TakeCalls().front(), "Choose") << "not iconic: at once";
}

TEST_F(WindowDX8Test, CursorTables)
{
    Create();
    port::SetPointer(window.GetHandle(), 10, 10);
    HCURSOR custom = LoadCursorA(nullptr, IDC_CROSS);
    window.SetCursorHandle(2, custom);
    window.SetCursorHandle(4, nullptr); // did not load: the entry keeps its cursor
    window.SetCursorSet(true);

    struct Case {
        int type;
        const char* expected;
    };
    // Type 0 shows the cross given to entry 2. Entry 4 was offered a null handle and still shows
    // the hand, and entry 6 was never changed.
    for (const Case& c : {Case{0, IDC_CROSS}, Case{2, IDC_CROSS}, Case{4, IDC_HAND}, Case{6, IDC_IBEAM}}) {
        mouse.cursorType = c.type;
        EXPECT_TRUE(window.UpdateCursor());
        EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, c.expected)) << c.type;
    }
    window.SetCursorSet(false);
    // With the cursor set switched off, the same type 2 shows the arrow instead of the cross.
    mouse.cursorType = 2;
    window.UpdateCursor();
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));

    port::SetPointer(window.GetHandle(), -5, 10);
    EXPECT_FALSE(window.UpdateCursor()) << "outside the client area";

    port::SetPointer(window.GetHandle(), 10, 10);
    canvas.cursorImage = true;
    mouse.cursorSet = true;
    canvas.TakeCalls();
    EXPECT_TRUE(window.UpdateCursor());
    // When the canvas has a cursor image, the window has the canvas show it and clears the mouse
    // device's cursorSet flag.
    EXPECT_EQ(canvas.TakeCalls(), std::vector<std::string>{"ShowCursor"});
    EXPECT_FALSE(mouse.cursorSet);
}

TEST_F(WindowDX8Test, DestroyedWindowReportsItself)
{
    Create();
    // TearDown calls Destroy again, so a second call on a window that is already gone has to be
    // harmless.
    window.Destroy();
    EXPECT_EQ(window.GetHandle(), nullptr);
    EXPECT_FALSE(window.IsActive());
    EXPECT_FALSE(window.PumpMessages());
    EXPECT_FALSE(window.HasMessages());
    window.WaitMessage(); // returns at once
}

} // namespace
