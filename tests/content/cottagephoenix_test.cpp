// The phoenix that swells over the cottage when the rose is taken. It is drawn additively in
// its own colours (the blend adds the picture's colour at its opacity; the sprite's tint
// does not reach the colour), so the picture itself must read as a fiery bird.
#include "content/inks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace {

constexpr const char* phoenixPicture = "cottageinterior/phoenix.png";
constexpr const char* outlinePicture = "cottageinterior/phoenixoutline.png";
constexpr const char* dropPicture = "cutscenes/lava.png";
constexpr std::uint32_t cottageWall = 0x5A4636;
constexpr int dropStartAlpha = 5; // of 255: the outline's pixels the drops start from

struct BirdPixel {
    int x, y;
    std::uint32_t colour; // 0xRRGGBB
    int alpha;            // 0 to 255
};

// Every pixel of a picture of the media, row by row; none when it cannot be read.
std::vector<BirdPixel> AllPixelsOf(const char* picture)
{
    const ReferencePicture& decoded = MediaPicture(picture);
    const std::vector<std::uint32_t> rgba = PixelsOf(picture, 0, 0, decoded.width, decoded.height);
    std::vector<BirdPixel> pixels;
    for (std::size_t i = 0; i < rgba.size(); ++i)
        pixels.push_back({static_cast<int>(i % decoded.width), static_cast<int>(i / decoded.width), rgba[i] >> 8,
                          static_cast<int>(rgba[i] & 0xFF)});
    return pixels;
}

int RedOf(std::uint32_t c) { return static_cast<int>(c >> 16 & 0xFF); }
int GreenOf(std::uint32_t c) { return static_cast<int>(c >> 8 & 0xFF); }
int BlueOf(std::uint32_t c) { return static_cast<int>(c & 0xFF); }

} // namespace

// Added over the room's wall, the bird is more than one flat colour, every part of it that
// adds light is warm (red over green over blue), and it holds both flame reds and golden
// yellows, each over a tenth of it at least.
TEST(CottagePhoenix, AddsAFieryBirdOverTheRoom)
{
    const ReferencePicture& picture = MediaPicture(phoenixPicture);
    ASSERT_GT(picture.width * picture.height, 0) << phoenixPicture;

    std::set<std::uint32_t> drawn;
    int bird = 0, cold = 0, reds = 0, yellows = 0;
    for (const BirdPixel& pixel : AllPixelsOf(phoenixPicture)) {
        if (pixel.alpha < 128)
            continue;
        ++bird;
        drawn.insert(Lit(pixel.colour, cottageWall, pixel.alpha / 255.0));
        const int r = RedOf(pixel.colour), g = GreenOf(pixel.colour), b = BlueOf(pixel.colour);
        if (r + g + b < 96)
            continue; // a dark mark adds nothing: the room shows there
        cold += !(r >= g && g >= b);
        reds += r >= 160 && g <= r / 2;
        yellows += r >= 200 && g >= r * 3 / 4;
    }
    ASSERT_GT(bird, 0);
    EXPECT_GE(drawn.size(), 4u) << "colours of the bird over the wall";
    EXPECT_EQ(cold, 0) << "pixels that add a cold light";
    EXPECT_GE(reds * 10, bird) << reds << " flame-red pixels of " << bird;
    EXPECT_GE(yellows * 10, bird) << yellows << " golden pixels of " << bird;
}

// The lava drops start on the outline's pixels, laid over the bird at its own size: each
// lies on the bird or within two pixels of it, so no drop starts in the empty air.
TEST(CottagePhoenix, DropsStartOnTheBird)
{
    const ReferencePicture& picture = MediaPicture(phoenixPicture);
    const ReferencePicture& outline = MediaPicture(outlinePicture);
    ASSERT_EQ(outline.width, picture.width);
    ASSERT_EQ(outline.height, picture.height);

    const auto onBird = [&picture](int x, int y) {
        return x >= 0 && y >= 0 && x < picture.width && y < picture.height &&
               picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4 + 3] > 0;
    };
    int starts = 0, off = 0;
    BirdPixel firstOff{};
    for (const BirdPixel& start : AllPixelsOf(outlinePicture)) {
        if (start.alpha < dropStartAlpha)
            continue;
        ++starts;
        bool near = false;
        for (int dy = -2; dy <= 2 && !near; ++dy)
            for (int dx = -2; dx <= 2 && !near; ++dx)
                near = onBird(start.x + dx, start.y + dy);
        if (!near && off++ == 0)
            firstOff = start;
    }
    EXPECT_GT(starts, 0);
    EXPECT_EQ(off, 0) << "drops start off the bird, the first at (" << firstOff.x << ", " << firstOff.y << ")";
}

// Its lava drops are added the same way: each one glows molten, warm and never white.
TEST(CottagePhoenix, DropsGlowMolten)
{
    int lit = 0, unlike = 0;
    for (const BirdPixel& pixel : AllPixelsOf(dropPicture)) {
        if (pixel.alpha == 0)
            continue;
        ++lit;
        const int r = RedOf(pixel.colour), g = GreenOf(pixel.colour), b = BlueOf(pixel.colour);
        unlike += !(r >= g && g >= b && b < r * 4 / 5);
    }
    EXPECT_GT(lit, 0) << dropPicture;
    EXPECT_EQ(unlike, 0) << "pixels of a drop that are not molten";
}
