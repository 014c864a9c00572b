/*
 * Builds the list of full-screen modes the game may use and picks from it. The game adds sizes,
 * EnumerateDisplayModes keeps those the canvas accepts, and PickDisplayMode searches the result,
 * so it finds nothing until the enumeration has run. Windowed modes skip the list and are made
 * directly from a size.
 */
#include "Engine/Win32/gameprocess.h"

#include "Strevan/Graphics/canvas.h"

namespace {

constexpr std::int32_t x8r8g8b8FormatId = 3;

// A mode the engine makes: the size on 32-bit X8R8G8B8 with hardware vertex
// processing, nothing else set.
DisplaySettings EngineMode(std::int32_t width, std::int32_t height, bool windowed)
{
    DisplaySettings mode;
    mode.width = static_cast<std::uint32_t>(width);
    mode.height = static_cast<std::uint32_t>(height);
    // The last three values are the red, green and blue masks of X8R8G8B8.
    mode.displayFormat = PixelFormat(x8r8g8b8FormatId, 4, 0, 0xFF0000, 0xFF00, 0xFF);
    mode.windowed = windowed;
    mode.depthBufferInUse = false;
    mode.vertexProcessing = DisplaySettings::hardwareVertexProcessing;
    return mode;
}

} // namespace

DisplaySize& GameProcess::AddDisplaySize(std::int32_t width, std::int32_t height)
{
    for (std::int32_t i = 0; i < displaySizes.count; ++i)
        if (displaySizes[i].width == width && displaySizes[i].height == height)
            return displaySizes[i];
    displaySizes.PushBack({width, height});
    return displaySizes[displaySizes.count - 1];
}

void GameProcess::EnumerateDisplayModes()
{
    // Starting from an empty list keeps a second call from listing modes twice.
    displayModes.count = 0;
    Canvas* canvas = Canvas::Instance();
    for (std::int32_t i = 0; i < displaySizes.count; ++i) {
        DisplaySettings mode = EngineMode(displaySizes[i].width, displaySizes[i].height, false);
        if (canvas->FindDisplayMode(mode))
            displayModes.PushBack(mode);
    }
}

void GameProcess::MakeDisplayMode(std::int32_t width, std::int32_t height, DisplaySettings& out)
{
    out = EngineMode(width, height, true);
}

bool GameProcess::PickDisplayMode(bool wide, DisplaySettings& out) const
{
    // The first match wins, so the order in which sizes were added is the order of preference.
    for (std::int32_t i = 0; i < displayModes.count; ++i) {
        // Cross-multiplying compares the shapes exactly: 1024x768 gives 3072 and 3072, which is
        // 4:3; 1280x720 gives 2880 and 3840, which is wide; 1280x1024 gives 4096 and 3840, which
        // is neither.
        const std::uint64_t height4 = std::uint64_t{displayModes[i].height} * 4;
        const std::uint64_t width3 = std::uint64_t{displayModes[i].width} * 3;
        if (wide ? height4 < width3 : height4 == width3) {
            out = displayModes[i];
            return true;
        }
    }
    return false;
}
