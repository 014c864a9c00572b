#pragma once
// PNG files through stb_image_write.
#include <cstdint>
#include <vector>

// A PNG of red, green, blue, alpha pixels, rows from the top.
std::vector<std::uint8_t> MakePng(int width, int height, const std::vector<std::uint8_t>& rgba);
