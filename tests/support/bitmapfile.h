/*
 * Converts between the bytes of a BMP file and a plain array of pixels, so tests can compare
 * images or make them. Read and Encode mirror each other: both pad rows to four bytes, flip the
 * row order and swap between the file's blue-green-red bytes and 0xRRGGBB. Both copy header fields
 * straight from or to memory, which relies on a little-endian machine.
 */
#pragma once
// A 24-bit BMP file read back (or written, for fixtures): its size and its pixels, rows
// top-down, as 0xRRGGBB.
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
        // Reads a field of up to four bytes; those not copied stay zero. It checks no bounds, so
        // the length test below has to come first.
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
        // Rounds a row up to a multiple of 4 bytes: width 5 gives 15 bytes of colour and a stride
        // of 16.
        const std::size_t stride = (static_cast<std::size_t>(bitmap.width) * 3 + 3) & ~std::size_t{3};
        const std::size_t start = word(10, 4);
        // The size fields are already set by now, so a file cut short returns a fresh Bitmap
        // instead of a size without pixels.
        if (bytes.size() < start + stride * static_cast<std::size_t>(bitmap.height))
            return {};
        // The file's last row is the top of the picture, so going backwards yields rows top-down.
        for (std::int32_t row = bitmap.height - 1; row >= 0; --row)
            for (std::int32_t column = 0; column < bitmap.width; ++column) {
                const auto* bgr = reinterpret_cast<const std::uint8_t*>(bytes.data()) + start +
                                  static_cast<std::size_t>(row) * stride + static_cast<std::size_t>(column) * 3;
                bitmap.pixels.push_back(std::uint32_t{bgr[2]} << 16 | std::uint32_t{bgr[1]} << 8 | bgr[0]);
            }
        return bitmap;
    }

    // The bytes of an uncompressed bottom-up 24-bit BMP file of these pixels.
    std::string Encode() const
    {
        const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
        const std::size_t size = 54 + stride * static_cast<std::size_t>(height);
        // The zero fill also supplies the row padding and the header fields not set below.
        std::string bytes(size, '\0');
        const auto put = [&bytes](std::size_t offset, std::uint32_t value, std::size_t count) {
            std::memcpy(bytes.data() + offset, &value, count);
        };
        bytes[0] = 'B';
        bytes[1] = 'M';
        put(2, static_cast<std::uint32_t>(size), 4);
        put(10, 54, 4);
        put(14, 40, 4);
        put(18, static_cast<std::uint32_t>(width), 4);
        put(22, static_cast<std::uint32_t>(height), 4);
        put(26, 1, 2);
        put(28, 24, 2);
        for (std::int32_t row = 0; row < height; ++row)
            for (std::int32_t column = 0; column < width; ++column) {
                // There must be width * height pixels, as the index is not checked.
                const std::uint32_t pixel = pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                                                   static_cast<std::size_t>(column)];
                // In a 5 by 2 picture the top row goes to stored row 1, at byte 54 + 16 = 70.
                const std::size_t at = 54 + static_cast<std::size_t>(height - 1 - row) * stride +
                                       static_cast<std::size_t>(column) * 3;
                bytes[at] = static_cast<char>(pixel & 0xFF);
                bytes[at + 1] = static_cast<char>(pixel >> 8 & 0xFF);
                bytes[at + 2] = static_cast<char>(pixel >> 16 & 0xFF);
            }
        return bytes;
    }
};
