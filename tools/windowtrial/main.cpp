// windowtrial [seconds]: opens the game window on the canvas and prints every input the
// root scene receives, resizes and close requests, to try the window by hand (or under
// Xvfb with xdotool). F switches between the window and the full screen; Escape ends it,
// as does the time limit when one is given. The cursor follows the pointer across
// sixteen columns, one per cursor type.
#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/mousedevice.h"
#include "Engine/Input/typingdevice.h"
#include "Port/w32/clock.h"
#include "Port/w32/module.h"
#include "Port/w32/systemmetrics.h"
#include "Port/w32/virtualkeys.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Graphics/DirectX/CanvasDX.h"
#include "Strevan/Graphics/DirectX/ShaderManagerDX.h"
#include "Strevan/Win32/identity.h"
#include "Strevan/Win32/iscene.h"
#include "Strevan/Win32/scenemanager.h"
#include "Strevan/Win32/windowdx8.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The game's cursor table: cursor type and picture number.
constexpr int cursorPictures[][2] = {{2, 102},  {1, 103},  {4, 104},  {16, 105}, {5, 106},  {3, 107},
                                     {6, 108},  {7, 109},  {8, 113},  {9, 111},  {10, 115}, {11, 110},
                                     {12, 116}, {13, 112}, {14, 114}, {15, 117}};

// Prints what changed in the three devices and raises two flags for the loop in Trial, which does
// the switching and the ending. It holds references, so the devices must outlive it.
class ReportingScene : public IScene {
public:
    ReportingScene(MouseDevice& mouse, KeyboardDevice& keyboard, TypingDevice& typing)
        : mouse(mouse), keyboard(keyboard), typing(typing)
    {
    }
    void SceneEnter() override {}
    void SceneExit() override {}
    void Update(const Timer&) override {}
    void Render() override {}

    void HandleInput() override
    {
        // Only a difference from the previous state prints, so a key that is down in both states
        // stays quiet.
        for (int key = 0; key < 256; ++key) {
            if (keyboard.keys[key] != keyboard.previousKeys[key])
                std::printf("key 0x%02X %s (held %d)\n", key, keyboard.keys[key] ? "down" : "up", keyboard.keysHeld);
        }
        if (typing.lastChar >= 0)
            std::printf("char U+%04X\n", static_cast<unsigned>(typing.lastChar));
        // 27 is the Escape character: ending goes through the typing device, while F is read from
        // the keyboard device.
        if (typing.lastChar == 27)
            escaped = true;
        if (keyboard.WasPressed('F'))
            switchRequested = true;
        for (int button = 0; button < 3; ++button) {
            if (mouse.buttons[button] != mouse.previousButtons[button])
                std::printf("button %d = %d at %d,%d\n", button, mouse.buttons[button], mouse.axes[0], mouse.axes[1]);
        }
        if (mouse.axes[2] != mouse.previousAxes[2])
            std::printf("wheel %d\n", mouse.axes[2]);
        // lastX and lastY start at -1, so a first position of 0,0 is reported too.
        if (mouse.axes[0] != lastX || mouse.axes[1] != lastY) {
            lastX = mouse.axes[0];
            lastY = mouse.axes[1];
            std::printf("mouse %d,%d\n", lastX, lastY);
        }
        // Each column is 80 pixels wide: x = 200 gives 2 and cursor type 3, x = 1279 gives 15 and
        // type 16. Adding 16 before the remainder keeps a pointer just left of the window in
        // range: x = -80 gives -1, then 15 and type 16.
        mouse.SetCursor(1 + (mouse.axes[0] * 16 / 1280 + 16) % 16, 0.0f);
        std::fflush(stdout);
    }

    bool escaped = false;
    bool switchRequested = false;

private:
    MouseDevice& mouse;
    KeyboardDevice& keyboard;
    TypingDevice& typing;
    int lastX = -1;
    int lastY = -1;
};

// Each pass of the loop pumps messages, acts on close and switch requests, reports a changed
// client size and, while the window is active, draws a frame and updates the cursor.
void Trial(double seconds)
{
    MouseDevice mouse;
    KeyboardDevice keyboard;
    TypingDevice typing;
    ReportingScene scene(mouse, keyboard, typing);
    SetApplicationName("Orvendel Thornmere window trial");
    ShaderManagerDX::Create();
    Canvas* canvas = CanvasDX::Create();
    SceneManager::Instance()->root = &scene;

    WindowDX8 window;
    DisplaySettings mode;
    mode.width = 1280;
    mode.height = 768;
    window.Create("Orvendel Thornmere", mode, 0x1F, 101);
    // The picture number is the cursor resource's id in this program's own module. The table
    // covers types 1 to 16, the range HandleInput picks from across the window.
    for (const auto& [type, picture] : cursorPictures)
        window.SetCursorHandle(type, LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(static_cast<WORD>(picture))));
    window.SetCursorSet(true);
    std::printf("window open, active %d\n", window.IsActive());

    RECT shown{};
    const DWORD start = timeGetTime();
    // The unsigned subtraction keeps the elapsed time right when the millisecond counter wraps.
    // 2.5 seconds allow 2500 ms; zero or less means no limit.
    while (!scene.escaped && (seconds <= 0 || timeGetTime() - start < seconds * 1000)) {
        window.PumpMessages();
        if (window.IsCloseRequested()) {
            std::printf("close requested: the window stays\n");
            window.SetCloseRequested(false);
        }
        if (scene.switchRequested) {
            // Lowered before the change, so one request gives one switch.
            scene.switchRequested = false;
            // Full screen at the desktop's size, the window at the game's.
            const bool toFullScreen = window.GetDisplaySettings().windowed;
            DisplaySettings next;
            next.windowed = !toFullScreen;
            next.width = toFullScreen ? static_cast<std::uint32_t>(GetSystemMetrics(SM_CXSCREEN)) : mode.width;
            next.height = toFullScreen ? static_cast<std::uint32_t>(GetSystemMetrics(SM_CYSCREEN)) : mode.height;
            window.SetDisplayMode(next);
            std::printf("%s\n", window.GetDisplaySettings().windowed ? "windowed" : "full screen");
        }
        RECT client{};
        GetClientRect(window.GetHandle(), &client);
        // A client rectangle's left and top are 0, so right and bottom are its width and height.
        // shown starts at zero, which makes the first pass print the size.
        if (client.right != shown.right || client.bottom != shown.bottom) {
            shown = client;
            std::printf("client %dx%d\n", client.right, client.bottom);
        }
        std::fflush(stdout);
        // An inactive window still has its messages pumped on the next pass, but nothing is drawn;
        // the sleep keeps the loop from spinning.
        if (!window.IsActive()) {
            Sleep(20);
            continue;
        }
        if (canvas->BeginScene()) {
            // The colour follows the pointer: x = 640 gives 640 * 255 / 1280 = 127 for the first
            // part, y = 384 gives 127 for the third.
            canvas->Clear(static_cast<std::uint8_t>(mouse.axes[0] * 255 / 1280), 40,
                          static_cast<std::uint8_t>(mouse.axes[1] * 255 / 768));
            canvas->EndScene();
            canvas->Present();
        }
        window.UpdateCursor();
        mouse.ClearUnsetCursor();
        mouse.cursorSet = false;
        Sleep(10);
    }
    // scene is a local of this function, so root must not point to it after the return.
    SceneManager::Instance()->root = nullptr;
    window.Destroy();
    std::printf("window closed\n");
}

} // namespace

int main(int argc, char** argv)
{
    try {
        // Without an argument, or with text atof cannot read, the limit is 0 and the trial runs
        // until Escape.
        Trial(argc > 1 ? std::atof(argv[1]) : 0.0);
    } catch (const Exception& failure) {
        std::fprintf(stderr, "%s (%s, line %d)\n", failure.message, failure.sourceFile, failure.line);
        return 1;
    }
    return 0;
}
