#pragma once
// A picture on the card, cut into slices whose sides are powers of two up to 1024.
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Resources/itexture.h"

#include <cstdint>

struct TextureSlice {
    ITexture* texture;       // owned by the grid
    std::int32_t x, y;       // position in the picture
    std::int32_t width, height; // picture pixels covered
    std::int32_t textureWidth, textureHeight; // as the device made the texture
};

class TextureGrid : public ITexture {
public:
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t totalTextureWidth = 0;  // texture widths of one row of slices
    std::int32_t totalTextureHeight = 0; // texture heights of one column
    MemObjPoolFixed<TextureSlice> slices; // row by row from the top-left

    explicit TextureGrid(const char* name = nullptr) : ITexture(name) {}
    ~TextureGrid() override;

    std::int32_t GetWidth() const override { return width; }
    std::int32_t GetHeight() const override { return height; }

    TextureSlice& GetSlice(std::int32_t n) { return slices[n]; } // n is not checked
    std::int32_t GetSliceCount() const { return slices.count; }

    // Replaces the slices by the layout of a picture of this size, without textures.
    // False, and no slices, when either side is odd or nothing is laid out.
    bool BuildSlices(std::int32_t width, std::int32_t height);

protected:
    // Deletes every slice texture and empties the list.
    void DeleteSlices();
};
