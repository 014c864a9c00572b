/*
 * Checks how a grid cuts a picture into slices whose sides are powers of two, and how it looks
 * after the textures hung on those slices. BuildSlices comes first in each test, since it fills
 * the list that GetSliceCount and GetSlice read. LayoutOf reduces that list to one row of widths
 * and one column of heights, so a whole grid can be compared with two short vectors. The last test
 * plants textures that count their own deletion and then rebuilds, fails to build and destroys the
 * grid.
 */
#include "Strevan/Graphics/texturegrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Layout {
    std::vector<int> widths;  // the first row's slices
    std::vector<int> heights; // the first column's slices
};

// Slices with y 0 form the first row and those with x 0 the first column, so the slice at the
// origin adds to both. A grid without slices gives two empty vectors.
Layout LayoutOf(TextureGrid& grid)
{
    Layout layout;
    for (int i = 0; i < grid.GetSliceCount(); ++i) {
        const TextureSlice& slice = grid.GetSlice(i);
        if (slice.y == 0)
            layout.widths.push_back(slice.width);
        if (slice.x == 0)
            layout.heights.push_back(slice.height);
    }
    return layout;
}

TEST(TextureGrid, BuildSlicesCutsIntoPowersOfTwo)
{
    struct Case {
        int width, height;
        bool built;
        std::vector<int> widths, heights;
    };
    // The largest power that fits is taken first, capped at 1024: 1500 becomes 1024 + 256 + 128 +
    // 64 + 16 + 8 + 4, and 2048 becomes two 1024s. An odd or zero side makes the build fail, even
    // when the other side could be cut.
    const Case cases[] = {
        {1280, 768, true, {1024, 256}, {512, 256}},
        {1500, 1000, true, {1024, 256, 128, 64, 16, 8, 4}, {512, 256, 128, 64, 32, 8}},
        {2048, 1024, true, {1024, 1024}, {1024}},
        {2, 2, true, {2}, {2}},
        {1, 1, false, {}, {}},
        {4, 3, false, {}, {}},
        {3, 4, false, {}, {}},
        {0, 8, false, {}, {}},
    };
    for (const Case& c : cases) {
        TextureGrid grid;
        EXPECT_EQ(grid.BuildSlices(c.width, c.height), c.built) << c.width << " x " << c.height;
        const Layout layout = LayoutOf(grid);
        EXPECT_EQ(layout.widths, c.widths) << c.width << " x " << c.height;
        EXPECT_EQ(layout.heights, c.heights) << c.width << " x " << c.height;
        // Each width meets each height once: 1500 x 1000 gives 7 x 6 = 42 slices, and a refused
        // size gives 0.
        EXPECT_EQ(grid.GetSliceCount(), static_cast<int>(c.widths.size() * c.heights.size()));
    }
}

TEST(TextureGrid, SlicesRunRowByRowFromTheTopLeft)
{
    TextureGrid grid;
    ASSERT_TRUE(grid.BuildSlices(1280, 768));
    // Each row holds x, y, width and height. The texture is as large as its slice here, so the
    // last two also serve for textureWidth and textureHeight.
    const int expected[4][6] = {{0, 0, 1024, 512}, {1024, 0, 256, 512}, {0, 512, 1024, 256}, {1024, 512, 256, 256}};
    ASSERT_EQ(grid.GetSliceCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const TextureSlice& slice = grid.GetSlice(i);
        EXPECT_EQ(slice.texture, nullptr);
        EXPECT_EQ(slice.x, expected[i][0]);
        EXPECT_EQ(slice.y, expected[i][1]);
        EXPECT_EQ(slice.width, expected[i][2]);
        EXPECT_EQ(slice.height, expected[i][3]);
        EXPECT_EQ(slice.textureWidth, expected[i][2]);
        EXPECT_EQ(slice.textureHeight, expected[i][3]);
    }
}

// A slice texture that counts its deletions.
class CountedTexture : public ITexture {
public:
    explicit CountedTexture(int* deleted) : deleted_(deleted) {}
    ~CountedTexture() override { ++*deleted_; }
    std::int32_t GetWidth() const override { return 1; }
    std::int32_t GetHeight() const override { return 1; }

private:
    // Not owned: the counter has to outlive the grid that deletes this texture.
    int* deleted_;
};

TEST(TextureGrid, SliceTexturesAreDeletedOnRebuildAndDestruction)
{
    int deleted = 0;
    {
        TextureGrid grid("grid");
        grid.BuildSlices(4, 2);
        grid.GetSlice(0).texture = new CountedTexture(&deleted);
        grid.BuildSlices(8, 2);
        EXPECT_EQ(deleted, 1);
        grid.GetSlice(0).texture = new CountedTexture(&deleted);
        // A refused size still drops the old slices and their textures, so the grid is left empty
        // and not in its former state.
        EXPECT_FALSE(grid.BuildSlices(3, 3));
        EXPECT_EQ(deleted, 2);
        EXPECT_EQ(grid.GetSliceCount(), 0);
        grid.BuildSlices(2, 2);
        // Left in place for the grid's destructor, which brings the count to 3 at the closing
        // brace.
        grid.GetSlice(0).texture = new CountedTexture(&deleted);
    }
    EXPECT_EQ(deleted, 3);
}

} // namespace
