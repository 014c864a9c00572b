/*
 * Checks that a script drives the port's window, clock, log, shots and sound frame by frame. One
 * fixture parses a script, starts a driver on it and steps frames, then compares the messages each
 * frame delivered with a table. The driver keeps the frame count and the test clock; ending it
 * turns the clock off and closes the log. The other fixture starts a run from environment
 * variables and checks the result: 0 to go on, 2 with a reason on stderr when a setting is
 * refused.
 */
#include "Port/e2e/driver.h"

#include "Port/d3d8/d3d8.h"
#include "Port/d3d8/d3d8hooks.h"
#include "Port/fmod/fmod.h"
#include "Port/w32/affinity.h"
#include "Port/w32/clock.h"
#include "Port/w32/keycodes.h"
#include "Port/w32/pointer.h"
#include "Port/w32/systemmetrics.h"
#include "Port/w32/threads.h"
#include "Port/w32/window.h"
#include "Port/w32/virtualkeys.h"
#include "Port/w32/windowfixture.h"
#include "Strevan/Common/exception.h"
#include "support/bitmapfile.h"
#include "support/sound/soundfiles.h"
#include "support/tempfolder.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

namespace {

using port::e2e::FrameClock;
using port::e2e::Script;
using port::e2e::ScriptEvent;

// The game's frames over a recording window: each begins with a peek that removes
// nothing, then the queue is pumped dry.
class Driver : public WindowTest {
protected:
    void TearDown() override
    {
        // The driver goes first, so that the test clock is off and the peek hook gone before the
        // device and the window are taken down.
        driver.reset();
        if (device)
            device->Release();
        if (direct3d)
            direct3d->Release();
        WindowTest::TearDown();
    }

    // The driver is handed over in the member because ASSERT macros need a function returning
    // void.
    void Play(const char* script, const char* logPath = nullptr)
    {
        std::vector<ScriptEvent> events;
        std::string error;
        ASSERT_TRUE(Script::Parse(script, "test", events, error)) << error;
        // A driver still held here would end only after the new one had started, so tests that
        // play twice reset it first.
        driver = port::e2e::Driver::Start(std::move(events), logPath, error);
        ASSERT_NE(driver, nullptr) << error;
    }

    // The input messages that reached the window in each frame.
    std::vector<std::vector<SeenMessage>> RunFrames(int count)
    {
        // The first peek after Play is frame 0, so entry i is the script's frame i when this is
        // called once for a new driver.
        std::vector<std::vector<SeenMessage>> frames;
        for (int i = 0; i < count; ++i) {
            MSG message;
            PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
            frames.push_back(Only(Pump(), {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP,
                                           WM_MOUSEWHEEL, WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_CLOSE}));
        }
        return frames;
    }

    // The key data of a key message as a player's key gives it: repeat count 1, the scan
    // code, and when going up the previous-state and transition bits.
    static LPARAM KeyData(int virtualKey, bool down)
    {
        // The scan code is SDL's and starts at bit 16. For scan code 30 the result is 0x001E0001
        // going down and 0xC01E0001 going up.
        const SDL_Scancode scancode =
            SDL_GetScancodeFromKey(port::window::KeycodeFromVirtualKey(static_cast<BYTE>(virtualKey)));
        return static_cast<LPARAM>(1u | (static_cast<DWORD>(scancode) << 16) | (down ? 0u : 0xC0000000u));
    }

    // A windowed device on the window with a back buffer of the size.
    void OpenDevice(UINT backWidth, UINT backHeight)
    {
        direct3d = Direct3DCreate8(D3D_SDK_VERSION);
        ASSERT_NE(direct3d, nullptr);
        D3DPRESENT_PARAMETERS parameters{};
        parameters.BackBufferWidth = backWidth;
        parameters.BackBufferHeight = backHeight;
        parameters.BackBufferCount = 1;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.hDeviceWindow = window;
        parameters.Windowed = TRUE;
        ASSERT_EQ(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                         D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, &device),
                  D3D_OK);
    }

    std::unique_ptr<port::e2e::Driver> driver;
    // These two are owned references, given back in TearDown; they stay null in tests that open no
    // device.
    IDirect3D8* direct3d = nullptr;
    IDirect3DDevice8* device = nullptr;
};

// Row n of the table is frame n. The key is scripted once but spans two frames: it goes down and
// types in frame 5 and comes up in frame 6. Frame 0 has no event and frame 8 comes after the last
// one, so both rows are empty.
TEST_F(Driver, InputReachesTheWindowAsMessagesOfItsFrame)
{
    MakeWindow();
    Play("1 move 30 40\n"
         "2 down left\n"
         "3 up left\n"
         "3 down right\n"
         "4 up right\n"
         "5 key 49\n"
         "7 quit\n");
    // Button lines carry no position; their messages repeat that of the last move.
    const LPARAM at = MAKELPARAM(30, 40);
    const std::vector<std::vector<SeenMessage>> expected = {
        {},
        {{WM_MOUSEMOVE, 0, at}},
        {{WM_LBUTTONDOWN, MK_LBUTTON, at}},
        {{WM_LBUTTONUP, 0, at}, {WM_RBUTTONDOWN, MK_RBUTTON, at}},
        {{WM_RBUTTONUP, 0, at}},
        {{WM_KEYDOWN, '1', KeyData('1', true)}, {WM_CHAR, '1', 1}},
        {{WM_KEYUP, '1', KeyData('1', false)}},
        {{WM_CLOSE, 0, 0}},
        {},
    };
    EXPECT_EQ(RunFrames(9), expected);
    EXPECT_EQ(driver->Frame(), 8);

    // GetCursorPos answers in screen coordinates, so the point is brought back to the window's own
    // before it is compared with the script's.
    POINT pointer{};
    ASSERT_TRUE(GetCursorPos(&pointer));
    ScreenToClient(window, &pointer);
    EXPECT_EQ(pointer.x, 30);
    EXPECT_EQ(pointer.y, 40);
}

TEST_F(Driver, KeysTypeTheCharactersTheirKeysType)
{
    MakeWindow();
    // Without shift the key 'A' types a small letter, and F11 types nothing. Return's character
    // comes with the key's own data, the others with a plain 1.
    const std::pair<int, std::vector<SeenMessage>> cases[] = {
        {VK_RETURN, {{WM_KEYDOWN, VK_RETURN, KeyData(VK_RETURN, true)}, {WM_CHAR, 13, KeyData(VK_RETURN, true)}}},
        {VK_F11, {{WM_KEYDOWN, VK_F11, KeyData(VK_F11, true)}}},
        {'A', {{WM_KEYDOWN, 'A', KeyData('A', true)}, {WM_CHAR, 'a', 1}}},
        {VK_SPACE, {{WM_KEYDOWN, VK_SPACE, KeyData(VK_SPACE, true)}, {WM_CHAR, ' ', 1}}},
        {VK_OEM_2, {{WM_KEYDOWN, VK_OEM_2, KeyData(VK_OEM_2, true)}, {WM_CHAR, '/', 1}}},
        {VK_NUMPAD0 + 3, {{WM_KEYDOWN, VK_NUMPAD0 + 3, KeyData(VK_NUMPAD0 + 3, true)}, {WM_CHAR, '3', 1}}},
    };
    for (const auto& [virtualKey, down] : cases) {
        Play(("0 key " + std::to_string(virtualKey) + "\n").c_str());
        const std::vector<std::vector<SeenMessage>> expected = {down, {{WM_KEYUP, static_cast<WPARAM>(virtualKey),
                                                                        KeyData(virtualKey, false)}}};
        EXPECT_EQ(RunFrames(2), expected) << virtualKey;
        driver.reset();
    }
}

// Held shift reaches the window as its key and as MK_SHIFT with the pointer's messages,
// and makes keys type their shifted characters; the wheel gives 120 a notch.
TEST_F(Driver, HeldShiftAndTheWheelReachTheWindowAsAPlayersDo)
{
    MakeWindow();
    Play("0 move 30 40\n"
         "1 down shift\n"
         "1 key 65\n"
         "2 key 49\n"
         "3 wheel -2\n"
         "4 up shift\n"
         "4 key 65\n"
         "5 wheel 1\n");
    const LPARAM at = MAKELPARAM(30, 40);
    // Wheel messages give the pointer in screen coordinates, unlike the move and button messages,
    // which use the window's.
    POINT screen{30, 40};
    ClientToScreen(window, &screen);
    const LPARAM screenAt = MAKELPARAM(screen.x, screen.y);
    // The turn goes in the high word and the held keys in the low one. Narrowing to 16 bits first
    // keeps a negative turn's sign from spreading beyond its word: -240 is 0xFF10, which with
    // MK_SHIFT gives 0xFF100004.
    const auto wheel = [](int delta, WPARAM keys) {
        return static_cast<WPARAM>(static_cast<WORD>(static_cast<short>(delta))) << 16 | keys;
    };
    // A key pressed in one frame comes up at the start of the next, ahead of that frame's own
    // events. In frame 4 shift is let go before the key goes down, so the same key that typed 'A'
    // in frame 1 types 'a'.
    const std::vector<std::vector<SeenMessage>> expected = {
        {{WM_MOUSEMOVE, 0, at}},
        {{WM_KEYDOWN, VK_SHIFT, KeyData(VK_SHIFT, true)}, {WM_KEYDOWN, 'A', KeyData('A', true)}, {WM_CHAR, 'A', 1}},
        {{WM_KEYUP, 'A', KeyData('A', false)}, {WM_KEYDOWN, '1', KeyData('1', true)}, {WM_CHAR, '!', 1}},
        {{WM_KEYUP, '1', KeyData('1', false)}, {WM_MOUSEWHEEL, wheel(-240, MK_SHIFT), screenAt}},
        {{WM_KEYUP, VK_SHIFT, KeyData(VK_SHIFT, false)}, {WM_KEYDOWN, 'A', KeyData('A', true)}, {WM_CHAR, 'a', 1}},
        {{WM_KEYUP, 'A', KeyData('A', false)}, {WM_MOUSEWHEEL, wheel(120, 0), screenAt}},
    };
    EXPECT_EQ(RunFrames(6), expected);
}

// A text is typed one character a frame, as the game reads one a frame; characters
// beyond U+FFFF come as their two UTF-16 units; a second text waits for the first.
TEST_F(Driver, TextIsTypedOneCharacterAFrame)
{
    MakeWindow();
    // "Zoë" takes frames 0 to 2, so the text asked for in frame 1 starts in frame 3. The key is
    // not held back: it goes down in frame 2 as scripted, before that frame's character. U+1F642
    // splits into 0xD83D and 0xDE42, and both units come in the same frame as one character.
    Play("0 text Zoë\n"
         "1 text 🙂\n"
         "2 key 13\n");
    const std::vector<std::vector<SeenMessage>> expected = {
        {{WM_CHAR, 'Z', 1}},
        {{WM_CHAR, 'o', 1}},
        {{WM_KEYDOWN, VK_RETURN, KeyData(VK_RETURN, true)},
         {WM_CHAR, 13, KeyData(VK_RETURN, true)},
         {WM_CHAR, 0xEB, 1}},
        {{WM_KEYUP, VK_RETURN, KeyData(VK_RETURN, false)}, {WM_CHAR, 0xD83D, 1}, {WM_CHAR, 0xDE42, 1}},
        {},
    };
    EXPECT_EQ(RunFrames(5), expected);
}

TEST_F(Driver, FramesRunOnTheTestClockAndOnlyPeeksThatRemoveNothingCount)
{
    MakeWindow();
    Play("");
    EXPECT_EQ(port::ClockNanoseconds(), FrameClock::startNanoseconds);
    for (int n = 0; n < 5; ++n) {
        RunFrames(1); // its pump peeks with PM_REMOVE until the queue is empty
        EXPECT_EQ(driver->Frame(), n);
        EXPECT_EQ(port::ClockNanoseconds(), FrameClock::TickTime(n));
    }
    driver.reset();
    EXPECT_FALSE(port::TestClock::IsEnabled());
    Play("1 pace 6\n+2 pace 1\n");
    // Frame 1 sets pace 6, so frames 1 and 2 last six ticks each: 1 + 6 = 7, then 7 + 6 = 13. The
    // "+2" line falls in frame 3, whose pace of 1 gives 13 + 1 = 14.
    const std::int64_t ticks[] = {0, 1, 7, 13, 14};
    for (const std::int64_t tick : ticks) {
        RunFrames(1);
        EXPECT_EQ(port::ClockNanoseconds(), FrameClock::TickTime(tick)) << driver->Frame();
    }
    driver.reset();
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE); // no driver: no hook left behind
}

TEST_F(Driver, DebugPrintsAndScriptLinesAreLoggedWithTheirFrames)
{
    MakeWindow();
    TempFolder folder;
    const std::string path = (folder / "run.log").string();
    Play("1 move 3 4\n2 key 122\n", path.c_str());
    // No frame has begun yet, so this line is marked "-".
    DebugPrint("start-up %d\n", 7);
    for (int n = 0; n < 3; ++n) {
        // The script's events play as the frame begins, so their log lines come before the print
        // of the same frame.
        RunFrames(1);
        DebugPrint("frame %d\n", n);
    }
    // Ending the driver closes the log; the print after it must leave no line there.
    driver.reset();
    DebugPrint("after the driver\n");
    EXPECT_EQ(TempFolder::Read(path), "- start-up 7\n"
                                      "0 frame 0\n"
                                      "1 e2e: move 3 4\n"
                                      "1 frame 1\n"
                                      "2 e2e: key 122\n"
                                      "2 frame 2\n");
}

TEST_F(Driver, ShotWritesThePresentedFrameAsA24BitBmp)
{
    MakeWindow();
    OpenDevice(64, 32);
    // The alpha byte has no place in 24 bits, so the pixels are compared with 0x336699.
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    TempFolder folder;
    const std::string path = (folder / "shot.bmp").string();
    // A shot line takes one word as its file, so the path must hold no spaces.
    Play(("1 shot " + path + "\n").c_str());
    RunFrames(2);

    const Bitmap shot = Bitmap::Read(path);
    ASSERT_EQ(shot.width, 64);
    ASSERT_EQ(shot.height, 32);
    EXPECT_EQ(shot.pixels, std::vector<std::uint32_t>(64 * 32, 0x336699u));
}

TEST_F(Driver, ShotThatCannotBeWrittenIsReported)
{
    MakeWindow();
    OpenDevice(8, 8);
    TempFolder folder;
    const std::string path = (folder / "no/folder/shot.bmp").string();
    Play(("0 shot " + path + "\n").c_str());
    testing::internal::CaptureStderr();
    RunFrames(1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ORVENDEL_E2E: cannot write the shot " + path + " in frame 0\n");
}

// Tests that set the variables and then start a run from them. The environment belongs to the
// whole process, so the four variables are unset again for the tests that follow.
class StartFromEnvironment : public testing::Test {
protected:
    void TearDown() override
    {
        unsetenv("ORVENDEL_E2E");
        unsetenv("ORVENDEL_E2E_LOG");
        unsetenv("ORVENDEL_E2E_DESKTOP");
        unsetenv("ORVENDEL_E2E_PAINT");
    }

    TempFolder folder;
};

TEST_F(StartFromEnvironment, OffWhenUnset)
{
    unsetenv("ORVENDEL_E2E");
    // A start with no script also gives 0; the clock left off tells it from a run.
    EXPECT_EQ(port::e2e::StartFromEnvironment(), 0);
    EXPECT_FALSE(port::TestClock::IsEnabled());
}

TEST_F(StartFromEnvironment, ScriptOrLogThatCannotBeUsedEndsTheProgram)
{
    folder.Write("good.txt", "0 quit\n");
    folder.Write("bad.txt", "0 move 1 2\n\n9 move 1\n");
    const std::string good = (folder / "good.txt").string();
    const std::string bad = (folder / "bad.txt").string();
    const std::string missing = (folder / "missing.txt").string();
    const std::string badLog = (folder / "no/folder/run.log").string();
    const std::string desktopReason = "ORVENDEL_E2E_DESKTOP: expected <width>x<height> from 640x480 to 8192x8192, not ";
    // Each row holds the script, the log, the desktop size and the reason expected. A null log
    // leaves its variable alone, a null size unsets its own.
    const std::tuple<std::string, const char*, const char*, std::string> cases[] = {
        {bad, nullptr, nullptr, bad + ":3: expected \"<frame> move <x> <y>\""},
        {missing, nullptr, nullptr, missing + ": cannot read the script"},
        {good, badLog.c_str(), nullptr, badLog + ": cannot write the log"},
        {good, nullptr, "1280", desktopReason + "\"1280\""},
        {good, nullptr, "1280x768px", desktopReason + "\"1280x768px\""},
        {good, nullptr, "100x100", desktopReason + "\"100x100\""},
    };
    for (const auto& [script, log, desktop, reason] : cases) {
        setenv("ORVENDEL_E2E", script.c_str(), 1);
        // Once set, the bad log stays set for the rows after it, whose reasons still name the
        // desktop size. The size therefore has to be checked before the log is opened.
        if (log)
            setenv("ORVENDEL_E2E_LOG", log, 1);
        if (desktop)
            setenv("ORVENDEL_E2E_DESKTOP", desktop, 1);
        else
            unsetenv("ORVENDEL_E2E_DESKTOP");
        testing::internal::CaptureStderr();
        EXPECT_EQ(port::e2e::StartFromEnvironment(), 2);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "ORVENDEL_E2E: " + reason + "\n");
        EXPECT_FALSE(port::TestClock::IsEnabled()) << reason;
    }
}

// A driven run's sound opens no device: a sound ends by the test clock, as on every run.
TEST_F(StartFromEnvironment, SoundKeepsToTheTestClock)
{
    folder.Write("script.txt", "0 quit\n");
    setenv("ORVENDEL_E2E", (folder / "script.txt").c_str(), 1);
    ASSERT_EQ(port::e2e::StartFromEnvironment(), 0);
    ASSERT_TRUE(FSOUND_SetOutput(FSOUND_OUTPUT_DSOUND) && FSOUND_Init(44100, 8, 0));
    // 4410 samples at 44100 a second last 100 ms.
    const soundfiles::Bytes file = soundfiles::Wav(soundfiles::Sine(44100, 1, 4410, 441, 0.5), 1, 44100, 16);
    FSOUND_SAMPLE* sample = FSOUND_Sample_Load(FSOUND_FREE, reinterpret_cast<const char*>(file.data()),
                                               FSOUND_LOADMEMORY, 0, static_cast<int>(file.size()));
    ASSERT_EQ(FSOUND_PlaySound(0, sample), 0);
    // This waits in real time, twice the sound's length, while the test clock stands still. The
    // 110 ms added to that clock afterwards are what end the sound.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(FSOUND_IsPlaying(0)) << "the 100 ms sound waits for the clock";
    port::TestClock::Advance(110'000'000);
    EXPECT_FALSE(FSOUND_IsPlaying(0));
    FSOUND_Close();
    FSOUND_Sample_Free(sample);
}

TEST_F(StartFromEnvironment, DesktopSizeIsWhatTheAdapterReports)
{
    folder.Write("script.txt", "0 quit\n");
    setenv("ORVENDEL_E2E", (folder / "script.txt").c_str(), 1);
    setenv("ORVENDEL_E2E_DESKTOP", "1280x768", 1);
    ASSERT_EQ(port::e2e::StartFromEnvironment(), 0);
    const port::d3d8::AdapterDescription adapter = port::d3d8::CurrentAdapterDescription();
    EXPECT_EQ(adapter.desktop.Width, 1280u);
    EXPECT_EQ(adapter.desktop.Height, 768u);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    bool listed = false;
    for (const D3DDISPLAYMODE& mode : adapter.modes)
        listed |= mode.Width == 1280 && mode.Height == 768;
    EXPECT_TRUE(listed);
    // The work area is the whole desktop, with no room taken for a taskbar.
    RECT workArea{};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0));
    EXPECT_EQ(workArea.right - workArea.left, 1280);
    EXPECT_EQ(workArea.bottom - workArea.top, 768);
}

TEST_F(StartFromEnvironment, PaintsEveryFrameOnlyWhenAsked)
{
    folder.Write("script.txt", "0 quit\n");
    setenv("ORVENDEL_E2E", (folder / "script.txt").c_str(), 1);
    const std::pair<const char*, bool> cases[] = {{nullptr, true}, {"", true}, {"read", true}, {"every", false}};
    for (const auto& [painting, onlyWhatIsRead] : cases) {
        if (painting)
            setenv("ORVENDEL_E2E_PAINT", painting, 1);
        else
            unsetenv("ORVENDEL_E2E_PAINT");
        // The switch is first put the other way, so a start that leaves it alone fails the test.
        port::d3d8::SetPaintOnlyWhatIsRead(!onlyWhatIsRead);
        ASSERT_EQ(port::e2e::StartFromEnvironment(), 0) << (painting ? painting : "unset");
        EXPECT_EQ(port::d3d8::PaintsOnlyWhatIsRead(), onlyWhatIsRead) << (painting ? painting : "unset");
    }

    setenv("ORVENDEL_E2E_PAINT", "all", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(port::e2e::StartFromEnvironment(), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ORVENDEL_E2E: ORVENDEL_E2E_PAINT: expected \"every\" or \"read\", not \"all\"\n");
}

TEST_F(StartFromEnvironment, ThreadsStayOnEveryProcessorTheyMayUse)
{
    folder.Write("script.txt", "0 quit\n");
    setenv("ORVENDEL_E2E", (folder / "script.txt").c_str(), 1);
    ASSERT_EQ(port::e2e::StartFromEnvironment(), 0);
    DWORD_PTR processMask = 0, systemMask = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &processMask, &systemMask));
    // Asked to pin to the first processor, the thread is told it was and stays free.
    const DWORD_PTR first = processMask & (~processMask + 1);
    // For a process mask of 0b1100 the first processor is 0b0100, its lowest set bit. The call
    // gives back the thread's previous mask.
    EXPECT_EQ(SetThreadAffinityMask(GetCurrentThread(), first), processMask);
    DWORD_PTR afterwards = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &afterwards, &systemMask));
    EXPECT_EQ(afterwards, processMask);
    // Had the first call pinned the thread, its previous mask would now be the first processor
    // alone.
    EXPECT_EQ(SetThreadAffinityMask(GetCurrentThread(), first), processMask);
}

} // namespace
