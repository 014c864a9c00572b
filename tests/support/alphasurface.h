#pragma once
// A 32-bit surface whose alphas are given row by row; the other bytes are 0x55.
// Header only: the tests that use it link the graphics layer.
#include "Strevan/Resources/surface.h"

#include <cstdint>
#include <memory>
#include <vector>

inline std::unique_ptr<Surface> AlphaSurface(int width, int height, const std::vector<std::uint8_t>& alphas)
{
    auto made = std::make_unique<Surface>(width, height, PixelFormat::A8R8G8B8(), "alpha");
    Surface& surface = *made;
    std::uint8_t* pixels = surface.Lock();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = pixels + y * surface.GetPitch() + x * 4;
            pixel[0] = pixel[1] = pixel[2] = 0x55;
            pixel[3] = alphas[static_cast<std::size_t>(y * width + x)];
        }
    surface.Unlock();
    return made;
}
