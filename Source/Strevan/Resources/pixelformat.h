#pragma once
// How the bits of a pixel hold its channels. Format ids: 2 is A8R8G8B8; 0 is unknown.
#include <cstdint>

struct PixelFormat {
    std::int32_t formatId = 0;
    std::int32_t bytesPerPixel = 0;
    std::int32_t reserved = 0;
    // Lowest set bit of each mask; 32 for an empty mask.
    std::int32_t alphaShift = 32;
    std::int32_t redShift = 32;
    std::int32_t greenShift = 32;
    std::int32_t blueShift = 32;
    std::uint32_t alphaMask = 0;
    std::uint32_t redMask = 0;
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;

    PixelFormat() = default;
    // The shifts follow from the masks.
    PixelFormat(std::int32_t formatId, std::int32_t bytesPerPixel, std::uint32_t alphaMask, std::uint32_t redMask,
                std::uint32_t greenMask, std::uint32_t blueMask);

    // 32-bit blue, green, red, alpha in memory order.
    static PixelFormat A8R8G8B8();

    bool operator==(const PixelFormat&) const = default;
};
