#pragma once
// Places rectangles on the smallest power-of-two atlas that holds them all: shelves of
// the tallest first, one texel apart, so filtering never mixes two glyphs.
#include <cstdint>
#include <optional>
#include <vector>

struct AtlasSize {
    std::int32_t width;
    std::int32_t height;
};

struct AtlasPoint {
    std::int32_t x;
    std::int32_t y;
};

struct AtlasLayout {
    std::int32_t width;
    std::int32_t height;
    // Top-left corner of each rectangle, in the order given; empty rectangles lie at 0, 0.
    std::vector<AtlasPoint> positions;
};

// Both sides are powers of two no larger than maxSide; nothing when no such atlas holds them.
std::optional<AtlasLayout> PackAtlas(const std::vector<AtlasSize>& rectangles, std::int32_t maxSide);
