#pragma once
// The virtual screen as a frame's recorded draws leave it, painted from the demo's built
// pictures: each pixel's colour and the draw on top there, that is the last one that
// covers it at half opacity or more with a blend that hides what lies under it (light
// added over a pixel or a shade multiplied into it hides nothing).
#include "content/drawntexels.h"
#include "support/recordingshadermanager.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Whether a composition paints a draw, by its index among the draws.
using PaintedDraws = std::function<bool(std::size_t)>;

class ComposedScreen {
public:
    static constexpr std::int32_t nothing = -1;
    static constexpr PixelBox wholeScreen{0, 0, drawnScreenWidth, drawnScreenHeight};

    // The draws painted in order within the area (those painted tells, every one when
    // empty) over black, or over the colours under gives, one a pixel row by row; each
    // draw's picture is looked up in the group (as the content lists groups: lower case,
    // '/' apart) before the pictures of every group.
    ComposedScreen(const RecordingShaderManager& shader, const std::vector<RecordingShaderManager::Draw>& draws,
                   const std::string& group, const PixelBox& area = wholeScreen, const PaintedDraws& painted = {},
                   const std::vector<std::uint32_t>* under = nullptr);

    const PixelBox& Area() const { return area; }
    std::uint32_t ColourAt(int x, int y) const { return colours[Index(x, y)]; } // 0xRRGGBB
    std::int32_t TopDrawAt(int x, int y) const { return tops[Index(x, y)]; }    // nothing where none hides the rest
    // The picture of the draw on top at the pixel; "" where none is.
    std::string TopPictureAt(int x, int y) const;
    const RecordingShaderManager::Draw& DrawAt(std::int32_t index) const { return draws[static_cast<std::size_t>(index)]; }

    // The area as a 24-bit BMP file, for a failure's reader to look at.
    void WriteBitmap(const std::string& path) const;

private:
    std::size_t Index(int x, int y) const
    {
        return static_cast<std::size_t>((y - area.top) * (area.right - area.left) + x - area.left);
    }

    const std::vector<RecordingShaderManager::Draw>& draws;
    PixelBox area;
    std::vector<std::uint32_t> colours;
    std::vector<std::int32_t> tops;
};

// The box on the screen round a draw's quads, its corners' places cut to whole pixels.
PixelBox DrawnBox(const RecordingShaderManager& shader, const RecordingShaderManager::Draw& draw);

// The built picture a draw shows, looked up in the group first, then among the pictures
// loaded with every group, then wherever the content lists its name.
const ReferencePicture* DrawnPictureInGroup(const RecordingShaderManager::Draw& draw, const std::string& group);
