/*
 * Paints a list of recorded draws again in plain memory, to tell what colour each pixel of an area
 * ends up with and which draw lies on top there. The constructor does all the work: each draw is
 * boxed by its projected corners, matched to a blend and a picture, then mixed texel by texel into
 * the colours left by the draws before it. The draws must therefore come in the order they were
 * made. The later queries only read the finished result.
 */
#include "content/composedscreen.h"

#include "Engine/renderpresets.h"
#include "support/bitmapfile.h"
#include "support/drawnpictures.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <utility>

namespace {

// How a render-state preset blends its colour into the screen.
enum class Blend { over, replace, add, multiply, subtract };

struct PresetBlend {
    Blend blend;
    bool vertexColour;   // the colour is the quad's own, the picture giving only its shape
    bool textureOpacity; // the picture's opacity counts
};

PresetBlend BlendOf(std::int32_t preset)
{
    switch (preset) {
    case wrappedAdditiveBlend:
    case additiveBlend:
    case modulatedGlow:
        return {Blend::add, false, true};
    case opaqueBlend:
        return {Blend::replace, false, false};
    case tintedBlend:
    case colourFilterBlend:
        return {Blend::over, true, true};
    case additiveTinted:
        return {Blend::add, true, true};
    case vertexColourBlend:
    case untexturedBlend:
        return {Blend::over, true, false};
    case additiveVertexColour:
        return {Blend::add, true, false};
    case opaqueVertexColour:
        return {Blend::replace, true, false};
    case multiplyBlend:
        return {Blend::multiply, false, true};
    case multiplyTinted:
        return {Blend::multiply, true, true};
    case subtractTinted:
        return {Blend::subtract, true, true};
    // A state not listed above is taken as a plain picture laid over the screen by its own
    // opacity.
    default:
        return {Blend::over, false, true};
    }
}

std::uint8_t Channel(std::uint32_t colour, int shift) { return static_cast<std::uint8_t>(colour >> shift & 0xFF); }

// Works on the low three bytes as red, green and blue, and leaves the top byte zero. Laying 200
// over 100 at strength 0.25 gives 125.
std::uint32_t Mixed(std::uint32_t under, const std::uint8_t source[3], double strength, Blend blend)
{
    std::uint32_t mixed = 0;
    for (int c = 0; c < 3; ++c) {
        const int shift = 16 - 8 * c;
        const double below = Channel(under, shift), above = source[c];
        double value = below;
        switch (blend) {
        case Blend::over:
            value = below + (above - below) * strength;
            break;
        case Blend::replace:
            value = above;
            break;
        case Blend::add:
            value = below + above * strength;
            break;
        case Blend::multiply:
            value = below * above / 255;
            break;
        case Blend::subtract:
            value = below - above * strength;
            break;
        }
        // Adding can pass 255 and subtracting can fall below 0, so the clamp comes before the cast
        // and the shift; otherwise a channel would spill into its neighbour. The added half rounds
        // to the nearest level.
        mixed |= static_cast<std::uint32_t>(std::clamp(value + 0.5, 0.0, 255.0)) << shift;
    }
    return mixed;
}

} // namespace

// Takes primitiveCount + 2 vertices, as in a strip or fan where each triangle after the first adds
// one corner.
PixelBox DrawnBox(const RecordingShaderManager& shader, const RecordingShaderManager::Draw& draw)
{
    QuadBox box;
    for (std::int32_t i = 0; i < draw.primitiveCount + 2; ++i) {
        const Vector2 corner = ProjectedPoint(draw, shader.VertexAt<SpriteVertex>(draw.key, draw.firstVertex + i),
                                              drawnScreenWidth, drawnScreenHeight);
        if (std::isfinite(corner.x) && std::isfinite(corner.y)) // not a corner at or behind the eye
            box.Take(corner.x, corner.y);
    }
    // Far corners cut to a margin round the screen, so that every box has whole pixels.
    const auto whole = [](float at, int size) { return static_cast<int>(std::clamp(at, -4.0f * size, 5.0f * size)); };
    return {whole(box.left, drawnScreenWidth), whole(box.top, drawnScreenHeight), whole(box.right, drawnScreenWidth),
            whole(box.bottom, drawnScreenHeight)};
}

// Gives null for a draw without a picture. The cache keeps the address of what MediaPicture
// returns, so that picture must outlive every later call.
const ReferencePicture* DrawnPictureInGroup(const RecordingShaderManager::Draw& draw, const std::string& group)
{
    const std::string name = PictureOf(draw);
    if (name.empty())
        return nullptr;
    static std::map<std::pair<std::string, std::string>, const ReferencePicture*> found;
    const auto [known, fresh] = found.try_emplace({group, name}, nullptr);
    if (fresh) {
        // The wider lookups run only while no file is found, so the group's own picture wins over
        // a namesake elsewhere.
        std::string file = MediaFileOf(name, group);
        if (file.empty())
            file = MediaFileOf(name, "");
        if (file.empty())
            file = MediaFileOf(name);
        known->second = &MediaPicture(file);
    }
    return known->second;
}

// When under is given it must hold one colour for each pixel of composed. The size of tops is
// taken from colours, so colours has to be declared first in the class.
ComposedScreen::ComposedScreen(const RecordingShaderManager& shader,
                               const std::vector<RecordingShaderManager::Draw>& recorded, const std::string& group,
                               const PixelBox& composed, const PaintedDraws& painted,
                               const std::vector<std::uint32_t>* under)
    : draws(recorded), area(composed),
      colours(under ? *under
                    : std::vector<std::uint32_t>(
                          static_cast<std::size_t>((composed.right - composed.left) * (composed.bottom - composed.top)), 0)),
      tops(colours.size(), nothing)
{
    // The texel step below writes through Index without a bounds check, and relies on this clip to
    // stay inside the area.
    const auto within = [this](const PixelBox& box) {
        return PixelBox{std::max(box.left, area.left), std::max(box.top, area.top), std::min(box.right, area.right),
                        std::min(box.bottom, area.bottom)};
    };
    for (std::size_t d = 0; d < draws.size(); ++d) {
        if (painted && !painted(d))
            continue;
        const RecordingShaderManager::Draw& draw = draws[d];
        // A draw that misses the area needs no picture (a pixel's centre may lie up to a
        // pixel past the box's cut corners).
        const PixelBox drawn = DrawnBox(shader, draw);
        // DrawnBox cuts fractions off: a right edge at 10.7 becomes 10 yet still covers the centre
        // of pixel 10, hence the added 1.
        if (drawn.right + 1 <= area.left || drawn.left >= area.right || drawn.bottom + 1 <= area.top ||
            drawn.top >= area.bottom)
            continue;
        const PresetBlend preset = BlendOf(draw.state);
        const ReferencePicture* picture = DrawnPictureInGroup(draw, group);
        if (picture && picture->rgba.empty())
            picture = nullptr; // a picture the media lacks draws nothing here; other tests name it
        ForEachDrawnTexel(shader, draw, picture, [&](const DrawnTexel& drawn) {
            const std::uint8_t vertex[3] = {Channel(drawn.colour, 16), Channel(drawn.colour, 8), Channel(drawn.colour, 0)};
            // A texel that is missing counts as opaque white, leaving the strength to the draw's
            // alpha alone.
            const std::uint8_t white[4] = {255, 255, 255, 255};
            const std::uint8_t* texel = drawn.texel ? drawn.texel : white;
            const std::uint8_t* source = preset.vertexColour ? vertex : texel;
            // An alpha of 0.5 with a texel opacity of 102 gives 0.5 * 0.4 = 0.2.
            double strength = drawn.alpha * (preset.textureOpacity ? texel[3] / 255.0 : 1.0);
            if (preset.blend == Blend::replace)
                strength = 1;
            // Mixed multiplies without regard to strength, so a fully transparent texel has to be
            // dropped before it gets there.
            if (strength <= 0)
                return;
            const std::size_t at = Index(drawn.x, drawn.y);
            colours[at] = Mixed(colours[at], source, strength, preset.blend);
            // Only a draw that hides at least half of what lies below becomes the top one. Glows,
            // shadows and faint tints change the colour but leave the earlier draw on top.
            if ((preset.blend == Blend::over || preset.blend == Blend::replace) && strength >= 0.5)
                tops[at] = static_cast<std::int32_t>(d);
        }, within);
    }
}

// An empty name means that no draw covers the pixel, or that the top draw has no picture.
std::string ComposedScreen::TopPictureAt(int x, int y) const
{
    const std::int32_t top = TopDrawAt(x, y);
    return top == nothing ? std::string() : PictureOf(DrawAt(top));
}

void ComposedScreen::WriteBitmap(const std::string& path) const
{
    Bitmap bitmap;
    bitmap.width = area.right - area.left;
    bitmap.height = area.bottom - area.top;
    bitmap.pixels = colours;
    std::ofstream(path, std::ios::binary) << bitmap.Encode();
}
