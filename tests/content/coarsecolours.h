#pragma once
// How much of a picture's stretch reads as one colour. The eye does not part colours a
// step of 16 levels (of 255) apart or less: a dithered fill, or a gradient that runs
// through a step or two, reads as one colour as plainly as one exact colour does. So a
// colour here is coarse: a pixel's channels (with its opacity) taken to 16 levels each.
#include <cstdint>
#include <span>

// Levels of a channel that read as one.
constexpr int coarseStep = 16;

// A stretch of pixels reads as a slab when its commonest coarse colour covers more than
// this share of it: half of it one colour, the rest too little to show a thing.
constexpr double slabShare = 0.5;

struct CoarseColours {
    int kinds = 0;               // coarse colours among the pixels
    std::uint32_t commonest = 0; // 0xRRGGBBAA, the mean of the commonest coarse colour
    int commonestPixels = 0;     // the pixels that read as it
    int pixels = 0;

    double CommonestShare() const { return pixels ? static_cast<double>(commonestPixels) / pixels : 0; }
    bool Slab() const { return CommonestShare() > slabShare; }
};

// The coarse colours of the pixels (0xRRGGBBAA). The commonest is the larger of those of
// the steps as they fall and of the steps moved by half a step, so that a fill dithered
// across the border of two steps still counts whole.
CoarseColours CoarseColoursOf(std::span<const std::uint32_t> pixels);
