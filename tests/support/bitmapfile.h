#pragma once
// A 24-bit BMP file read back: its size and its pixels, rows top-down, as 0xRRGGBB.
#include "support/tempfolder.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

struct Bitmap {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;

    // Empty for a file that is no uncompressed bottom-up 24-bit BMP.
    static Bitmap Read(const std::filesystem::path& file)
    {
        const std::string bytes = TempFolder::Read(file);
        const auto word = [&bytes](std::size_t offset, std::size_t size) {
            std::uint32_t value = 0;
            std::memcpy(&value, bytes.data() + offset, size);
            return value;
        };
        Bitmap bitmap;
        if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0 || word(28, 2) != 24)
            return bitmap;
        bitmap.width = static_cast<std::int32_t>(word(18, 4));
        bitmap.height = static_cast<std::int32_t>(word(22, 4)); // positive: bottom-up
        const std::size_t stride = (static_cast<std::size_t>(bitmap.width) * 3 + 3) & ~std::size_t{3};
        const std::size_t start = word(10, 4);
        if (bytes.size() < start + stride * static_cast<std::size_t>(bitmap.height))
            return {};
        for (std::int32_t row = bitmap.height - 1; row >= 0; --row)
            for (std::int32_t column = 0; column < bitmap.width; ++column) {
                const auto* bgr = reinterpret_cast<const std::uint8_t*>(bytes.data()) + start +
                                  static_cast<std::size_t>(row) * stride + static_cast<std::size_t>(column) * 3;
                bitmap.pixels.push_back(std::uint32_t{bgr[2]} << 16 | std::uint32_t{bgr[1]} << 8 | bgr[0]);
            }
        return bitmap;
    }
};
