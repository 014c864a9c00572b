// Image frames as fractions of their texture.
#include "Strevan/Resources/imageinfo.h"

#include "support/faketexture.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageInfo, SetTurnsPixelsIntoFractionsOfTheTexture)
{
    FakeTexture texture(256, 128);
    ImageInfo frame;
    // The arguments are x, y, width and height in pixels, then frame count, columns and rows.
    // Across, 32 / 256 gives 0.125 and 64 / 256 gives 0.25; down, 64 / 128 gives 0.5 and 32 / 128
    // gives 0.25.
    frame.Set(&texture, 32, 64, 64, 32, 6, 3, 2);
    EXPECT_EQ(frame.texture, &texture);
    EXPECT_FLOAT_EQ(frame.u, 0.125f);
    EXPECT_FLOAT_EQ(frame.v, 0.5f);
    EXPECT_FLOAT_EQ(frame.du, 0.25f);
    EXPECT_FLOAT_EQ(frame.dv, 0.25f);
    EXPECT_EQ(frame.frameWidth, 64);
    EXPECT_EQ(frame.frameHeight, 32);
    EXPECT_EQ(frame.frameCount, 6);
    EXPECT_EQ(frame.columns, 3);
    EXPECT_EQ(frame.rows, 2);

    frame.Set(nullptr, 8, 16, 16, 32, 1, 1, 1); // counts against 32 x 32
    EXPECT_EQ(frame.texture, nullptr);
    EXPECT_FLOAT_EQ(frame.u, 0.25f);
    EXPECT_FLOAT_EQ(frame.v, 0.5f);
    EXPECT_FLOAT_EQ(frame.du, 0.5f);
    // The frame is 32 pixels high, the full assumed height, hence 1.0.
    EXPECT_FLOAT_EQ(frame.dv, 1.0f);

    frame.Clear();
    EXPECT_EQ(frame.frameCount, 0);
    EXPECT_EQ(frame.du, 0.0f);
}

TEST(ImageInfo, SetWholeTextureIsOneFrame)
{
    FakeTexture texture(300, 200);
    // Without a texture the whole frame takes the assumed size of 32 x 32, yet still spans the
    // full 0 to 1 range.
    for (ITexture* image : {static_cast<ITexture*>(&texture), static_cast<ITexture*>(nullptr)}) {
        ImageInfo frame;
        frame.SetWholeTexture(image);
        EXPECT_FLOAT_EQ(frame.u, 0);
        EXPECT_FLOAT_EQ(frame.du, 1);
        EXPECT_FLOAT_EQ(frame.dv, 1);
        EXPECT_EQ(frame.frameWidth, image ? 300 : 32);
        EXPECT_EQ(frame.frameHeight, image ? 200 : 32);
        EXPECT_EQ(frame.frameCount, 1);
        EXPECT_EQ(frame.columns, 1);
        EXPECT_EQ(frame.rows, 1);
    }
}

TEST(ImageInfo, ScaledCentreIsHalfTheScaledTextureFromTheCorner)
{
    FakeTexture texture(300, 200);
    ImageInfo frame;
    frame.SetWholeTexture(&texture);
    // Half of the scaled size is added to the corner: 10 + 300 * 2 / 2 = 310 and 20 + 200 * 0.5 /
    // 2 = 70.
    const Vector2 centre = frame.ScaledCentre(10, 20, 2, 0.5f);
    EXPECT_FLOAT_EQ(centre.x, 310);
    EXPECT_FLOAT_EQ(centre.y, 70);
    const Vector2 alt = frame.ScaledCentreAlt({10, 20}, {2, 0.5f});
    EXPECT_FLOAT_EQ(alt.x, 310);
    EXPECT_FLOAT_EQ(alt.y, 70);

    // Clearing must not fall back to the assumed 32 x 32, which would put the centre at (42, 28).
    frame.Clear();
    const Vector2 bare = frame.ScaledCentre(10, 20, 2, 0.5f);
    EXPECT_FLOAT_EQ(bare.x, 10) << "without a texture the corner itself";
    EXPECT_FLOAT_EQ(bare.y, 20);
}

} // namespace
