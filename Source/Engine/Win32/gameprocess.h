#pragma once
// The engine's process object. This much of it deals with the machine: the display
// modes offered for full screen, the per-user data folder, the render-state presets,
// pinning the main thread to one processor and screenshots.
#include "Port/w32/types.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/narrowstring.h"
#include "Strevan/Graphics/displaysettings.h"

#include <cstdint>

struct Rect;

inline constexpr const char* gameProcessSource = "Source/Engine/Win32/gameprocess";

// A full-screen size the game offers.
struct DisplaySize {
    std::int32_t width;
    std::int32_t height;
};

class GameProcess {
public:
    MemPodPool<DisplaySize> displaySizes;     // in the order added, each size once
    MemPodPool<DisplaySettings> displayModes; // the full-screen modes the canvas accepts
    // The processor SetupThreadAffinity pinned the main thread to (one bit); 0 before.
    DWORD_PTR chosenProcessorMask = 0;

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
    // without the Direct3D canvas and its device.
    static void SaveScreenshot(const char* path, const Rect* area);
};
