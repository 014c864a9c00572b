#pragma once
// The engine's process object: the process configuration, the three input devices and
// the process clock. Run is the whole life of the program: start-up, the frame loop
// and shutdown. The game derives its own process from it, fills the configuration in
// its constructor and supplies the vendor information and the root scene.
//
// A few process-wide values (virtual screen, view offset, display size) and the
// requests any part of the game may post (quit, close, display change, cursor set)
// are statics.
#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/mousedevice.h"
#include "Engine/Input/typingdevice.h"
#include "Engine/renderpresets.h"
#include "Port/w32/types.h"
#include "Strevan/Common/matrix4.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/narrowstring.h"
#include "Strevan/Common/vector.h"
#include "Strevan/Graphics/displaysettings.h"
#include "Strevan/Win32/clock.h"

#include <cstdint>

class IScene;
class IWindow;
class SceneManager;
class Sprite;
class WindowDX8;
struct Rect;

inline constexpr const char* gameProcessSource = "Source/Engine/Win32/gameprocess";

// A full-screen size the game offers.
struct DisplaySize {
    std::int32_t width;
    std::int32_t height;
};

// What the game's vendor customises; Run owns it and GetVendorInfo fills it.
struct VendorInfo {
    NarrowString name{"Lumenway"};
    NarrowString supportEmail{"support@lumenway.example"};
    NarrowString keyFile; // hashed into the vendor digest of the saves
    NarrowString locale;  // folder of localised resources below the media folder
    bool startupFullScreen = false;
};

// The virtual screen's placement in the display for one display size.
struct ScreenTransforms {
    float shift; // half the rows cut at the top of a display shorter than the screen
    Matrix4 view;
    Matrix4 projection;
};

// Display pixels to virtual pixels: virtual = display x scale + offset.
struct MouseMapping {
    float scaleX, scaleY;
    float offsetX, offsetY;
};

class GameProcess {
public:
    static constexpr std::int32_t saveVersion = 261;
    static constexpr DWORD windowStyleOptions = 0x1F;
    static constexpr int fewestSoundChannels = 8;
    static constexpr int mixRate = 44100;
    static constexpr DWORD activationWaitMilliseconds = 5000;
    static constexpr float letterboxHeight = 16; // the black bars above and below the screen
    static constexpr std::int32_t untexturedPreset = vertexColourBlend;

    GameProcess();
    // The devices unregister themselves: typing, keyboard, mouse.
    virtual ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // The result is not used.
    virtual bool GetVendorInfo(VendorInfo& out) = 0;
    // Becomes the root scene in the first active frame.
    virtual IScene* CreateRootScene() = 0;
    // Where the virtual screen sits in a display of the size; (0, 0) here.
    virtual void GetViewOffset(Vector2& out, int displayWidth, int displayHeight);
    // After the root scene is made, before the first frame.
    virtual void OnInit();
    // After the resources are unloaded, before the window goes.
    virtual void OnShutdown();
    // The mode's size, after the window applied it.
    virtual void OnDisplayModeChanged(bool fullScreen, int width, int height);
    // Asked when the window is to close; false keeps the game running.
    virtual bool CanQuit();

    // Start-up, frame loop and shutdown. Returns at once when another instance runs.
    // Throws when the sound library or the window cannot be had.
    void Run();

    static int GetScreenWidth() { return screenWidth; }
    static int GetScreenHeight() { return screenHeight; }
    static int GetViewOffsetX() { return static_cast<int>(viewOffset.x); }
    static int GetViewOffsetY() { return static_cast<int>(viewOffset.y); }
    static int GetDisplayWidth() { return displayWidth; }
    static int GetDisplayHeight() { return displayHeight; }

    // As if the player closed the window: the loop then asks CanQuit.
    static void RequestClose();
    // The loop ends at the top of its next pass.
    static void RequestQuit();
    // Ignored while a change is pending: the first request wins.
    static void RequestDisplayChange(bool fullScreen, bool wide);
    // True: the window's own cursors; false: the system's. Applied by the next frame.
    static void SetCustomCursors(bool custom);

    // Grows the cursor table with -1 (none) up to the type.
    void SetCursorResource(int cursorType, int resourceId);

    // Appends the size unless it is listed; the entry either way.
    DisplaySize& AddDisplaySize(std::int32_t width, std::int32_t height);
    // Rebuilds displayModes: a full-screen mode of each display size the canvas accepts.
    void EnumerateDisplayModes();
    // The windowed mode of the size.
    static void MakeDisplayMode(std::int32_t width, std::int32_t height, DisplaySettings& out);
    // The first listed mode of exactly 4:3, or with wide the first wider than 4:3. False,
    // and out untouched, when there is none.
    bool PickDisplayMode(bool wide, DisplaySettings& out) const;

    // The folder where saves live: "<user data>\Lumenway\<vendor>\<short title>\",
    // made when missing, else the current directory followed by '\'. A vendor name or
    // title that is not a plain folder name is refused with a warning. The folder also
    // receives the crash text.
    static void FindDataFolder(const char* vendorName, const char* shortTitle, NarrowString& out);

    // Hands the shader manager the canvas's device and defines the render-state presets
    // 1-15 and 17-22 that drawables select by number.
    static void CreateRenderStates();

    // Pins the calling thread to the lowest processor the process may use, unless it
    // runs on a processor the process may still use.
    void SetupThreadAffinity();

    // The back buffer, or the area {x, y, width, height} of it, as a BMP file. Nothing
    // without the Direct3D canvas and its device. True when the file was written.
    static bool SaveScreenshot(const char* path, const Rect* area);

    // The pieces of a frame that need nothing but their arguments.

    // The ticks since the previous read become the delta.
    static void ReadTimer(Timer& clock);
    // Milliseconds to sleep after a frame that took elapsed ms; 0: no sleep.
    static DWORD FrameCapSleep(float elapsedMilliseconds, bool windowed, bool frameLimit, int maxFps);
    // Reads the clock; a frame over a second, or one the window marked as not to be
    // counted, reads it again with a delta of 0.
    static void MeasureFrame(Timer& clock, bool timeReset);
    // The view and projection that show the virtual screen one pixel per display pixel.
    // The shift comes from displayHeight, the projection's size from the mode's.
    static ScreenTransforms MakeScreenTransforms(int screenWidth, int screenHeight, int displayHeight,
                                                 std::uint32_t modeWidth, std::uint32_t modeHeight);
    // The mouse mapping of the display through the transforms 0, 1 and 2.
    static MouseMapping MapMouse(const Matrix4 transforms[3], std::uint32_t displayWidth, std::uint32_t displayHeight);
    // A pending root replaces the root (exit, enter, update with a zero delta) and the
    // manager stays changing; otherwise the root is updated with the clock.
    static void UpdateRootScene(SceneManager& scenes, IScene*& pendingRoot, const Timer& clock);
    // The black bars: a frame as wide as the screen, untextured.
    static void MakeLetterbox(Sprite& bars, int screenWidth);
    // Instance 0 above the screen, 1 below it.
    static void CommitLetterbox(Sprite& bars, int screenHeight);
    static void RenderLetterbox(Sprite& bars);

    // Configuration; the game's constructor overwrites what it needs.
    NarrowString title{"Untitled"};      // instance lock, window class, crash report
    NarrowString shortTitle{"Untitled"}; // last folder of the data folder
    NarrowString mediaFolder{"media"};
    NarrowString packFile{"media.pack"};
    bool allowMultipleInstances = false;
    bool pinThread = true;  // SetupThreadAffinity each active frame
    bool frameLimit = true; // hold maxFps in a window
    int maxFps = 100;
    int width = 1280; // the virtual screen
    int height = 768;
    int iconId = 0;
    int soundChannels = 32; // raised to 8 when lower
    MemPodPool<DisplaySize> displaySizes;     // in the order added, each size once
    MemPodPool<DisplaySettings> displayModes; // the full-screen modes the canvas accepts
    MemPodPool<int> cursorTable;              // cursor resource per cursor type, -1 none
    DisplaySettings displayMode;              // the mode in force
    bool running = false;
    // The processor SetupThreadAffinity pinned the main thread to (one bit); 0 before.
    DWORD_PTR chosenProcessorMask = 0;
    MouseDevice mouse;
    KeyboardDevice keyboard;
    TypingDevice typing;
    Timer clock; // handed to the root scene's Update

protected:
    static inline int screenWidth = 0;
    static inline int screenHeight = 0;
    static inline Vector2 viewOffset;
    static inline int displayWidth = 0;
    static inline int displayHeight = 0;
    static inline IWindow* currentWindow = nullptr;
    static inline bool quitRequested = false;
    static inline bool displayChangePending = false;
    static inline bool requestedFullScreen = false;
    static inline bool requestedWide = false;
    static inline bool customCursors = false;

private:
    struct Frame;

    // One pass of the frame loop; false when the loop ends.
    bool RunPass(Frame& frame);
    void ApplyDisplayChange(WindowDX8& window);
    void RunActivePass(Frame& frame);
};
