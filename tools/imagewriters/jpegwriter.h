#pragma once
// Baseline JPEG files through libjpeg's compressor.
#include <cstdint>
#include <vector>

// A JPEG of 3 (RGB, 4:4:4) or 1 (greyscale) components; pixels rows from the top.
std::vector<std::uint8_t> MakeJpeg(int width, int height, int components, const std::vector<std::uint8_t>& pixels,
                                   int quality = 95);
