// Masks tested against each other, pixel by pixel, placed, turned, scaled and mirrored.
#include "Strevan/Resources/maskresource.h"
#include "support/maskfixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <vector>

namespace {

using Alphas = std::vector<std::uint8_t>;

std::unique_ptr<MaskResource> Mask(int width, int height, const Alphas& alphas)
{
    // The caller owns the mask that MakeMask returns; the unique_ptr takes it over at once.
    return std::unique_ptr<MaskResource>(MakeMask("mask", width, height, alphas));
}
std::unique_ptr<MaskResource> Solid(int width, int height)
{
    return Mask(width, height, Alphas(static_cast<std::size_t>(width * height), 255));
}

// A 10 x 4 bar whose top and bottom rows are faint.
Alphas FaintEdgedBar()
{
    // Stored row by row: bytes 0 to 9 are the top row and 30 to 39 the bottom one, so rows 1 and 2
    // keep 255.
    Alphas alphas(40, 255);
    for (int x = 0; x < 10; ++x)
        alphas[static_cast<std::size_t>(x)] = alphas[static_cast<std::size_t>(30 + x)] = 100;
    return alphas;
}

TEST(MaskResourceOverlaps, FindsTheFirstMaskUnderASolidPixelOfTheSecond)
{
    const auto across = Solid(20, 4);
    const auto upright = Solid(4, 20);
    const auto bar = Mask(10, 4, FaintEdgedBar());
    const auto leftPixel = Mask(10, 1, OpaqueAt(10, 1, {{0, 0}})); // solid only at its left end
    const auto block = Solid(2, 2);
    const auto clear = Mask(6, 6, Alphas(36, 0));
    constexpr float quarterTurn = std::numbers::pi_v<float> / 2;

    struct Case {
        const char* what;
        // References into the masks above, which must therefore outlive the table.
        const MaskResource& first;
        const MaskResource& second;
        bool mirrorSecond;
        // Where the first mask's centre lies as seen from the second's. With x 13 the 20-wide
        // strip covers 3 to 23 and misses the upright one at -2 to 2; with x 11 it starts at 1 and
        // reaches it.
        float x, y, scaleX, angle;
        int threshold;
        bool overlaps;
    };
    // For the bars, y 3 lays the first's top row on the second's bottom row, both 100: below 220
    // but not below 64. With y 1, solid rows meet. The empty masks are tried at threshold 0, which
    // no alpha is below, so they must be refused for having no solid pixels.
    const Case cases[] = {
        {"crossing strips", *across, *upright, false, 0, 0, 1, 0, 220, true},
        {"strips side by side", *across, *upright, false, 13, 0, 1, 0, 220, false},
        {"a strip just reaching the other", *across, *upright, false, 11, 0, 1, 0, 220, true},
        {"a strip turned across the other", *across, *across, false, 0, 0, 1, quarterTurn, 220, true},
        {"a strip turned along, beside the other", *upright, *upright, false, 5, 0, 1, 0, 220, false},
        {"faint edges below the threshold", *bar, *bar, false, 0, 3, 1, 0, 220, false},
        {"the same edges at a lower threshold", *bar, *bar, false, 0, 3, 1, 0, 64, true},
        {"solid rows over each other", *bar, *bar, false, 0, 1, 1, 0, 220, true},
        {"the second's left end, not mirrored", *block, *leftPixel, false, 4, 0, 1, 0, 220, false},
        {"the second's left end, mirrored", *block, *leftPixel, true, 4, 0, 1, 0, 220, true},
        {"x scale 0", *across, *upright, false, 0, 0, 0, 0, 220, false},
        {"x scale below 0", *across, *upright, false, 0, 0, -1, 0, 220, false},
        {"an empty first mask", *clear, *upright, false, 0, 0, 1, 0, 0, false},
        {"an empty second mask", *upright, *clear, false, 0, 0, 1, 0, 0, false},
    };
    // The vertical scale stays 1 and the first mask is never mirrored here; the next test covers
    // that flag.
    for (const Case& c : cases)
        EXPECT_EQ(c.first.Overlaps(c.second, c.mirrorSecond, c.x, c.y, c.scaleX, 1, c.angle, false, c.threshold),
                  c.overlaps)
            << c.what;
}

TEST(MaskResourceOverlaps, MirrorsTheFirstMaskWhereItIsPlaced)
{
    const auto leftPixel = Mask(10, 1, OpaqueAt(10, 1, {{0, 0}}));
    const auto block = Solid(2, 2);
    // The first mask's solid end lies 4.5 px left of its centre, or right when mirrored.
    EXPECT_TRUE(leftPixel->Overlaps(*block, false, 4, 0, 1, 1, 0, false, 220));
    // Placed at -4 the solid end lies at -8.5, clear of the block at -1 to 1; mirrored it lies at
    // 0.5, inside.
    EXPECT_FALSE(leftPixel->Overlaps(*block, false, -4, 0, 1, 1, 0, false, 220));
    EXPECT_TRUE(leftPixel->Overlaps(*block, false, -4, 0, 1, 1, 0, true, 220));
}

} // namespace
