/*
 * Cuts a picture into slices with power-of-two sides: each side is split on its own, then every
 * row piece is paired with every column piece. Slices start without a texture, and the grid
 * deletes whatever textures are later put in them.
 */
#include "Strevan/Graphics/texturegrid.h"

#include <vector>

namespace {

// Greedy powers of two from 1024 down to 2; empty when a single pixel is left over.
std::vector<std::int32_t> SplitIntoPowersOfTwo(std::int32_t length)
{
    std::vector<std::int32_t> pieces;
    std::int32_t remaining = length;
    while (remaining >= 2) {
        // 300 gives 256, 32, 8 and 4; 2100 gives 1024 twice, then 32, 16 and 4.
        std::int32_t piece = 1024;
        while (piece > remaining)
            piece /= 2;
        pieces.push_back(piece);
        remaining -= piece;
    }
    if (remaining == 1)
        pieces.clear();
    return pieces;
}

} // namespace

TextureGrid::~TextureGrid() { DeleteSlices(); }

void TextureGrid::DeleteSlices()
{
    for (std::int32_t i = 0; i < slices.count; ++i) {
        delete slices[i].texture;
        slices[i].texture = nullptr;
    }
    slices.Clear();
}

bool TextureGrid::BuildSlices(std::int32_t pictureWidth, std::int32_t pictureHeight)
{
    // The old slices go first, so a false return leaves none; width, height and the totals are not
    // touched.
    DeleteSlices();
    const std::vector<std::int32_t> columns = SplitIntoPowersOfTwo(pictureWidth);
    const std::vector<std::int32_t> rows = SplitIntoPowersOfTwo(pictureHeight);
    if (columns.empty() || rows.empty())
        return false;
    std::int32_t top = 0;
    for (const std::int32_t sliceHeight : rows) {
        std::int32_t left = 0;
        for (const std::int32_t sliceWidth : columns) {
            *slices.Add() = TextureSlice{nullptr, left, top, sliceWidth, sliceHeight, sliceWidth, sliceHeight};
            left += sliceWidth;
        }
        top += sliceHeight;
    }
    return true;
}
