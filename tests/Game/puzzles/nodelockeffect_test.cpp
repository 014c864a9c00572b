#include "Game/puzzles/nodelockeffect.h"

#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "Game/puzzles/blacksmithplate.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float frame = EffectDriver::frameSeconds;

// A plate at (524, 318) lit from a 1024 x 1024 picture of the lit plates.
class NodeLockEffectTest : public EffectFixture {
protected:
    EffectDriver driver{shader};
    NodeLockEffect lock;
    TextureGrid* plates = AddTexture("puzzle.plates", 1024, 1024);
    const BlacksmithPlate plate{524, 318, BlacksmithPlate::used, 5, {2, 4, 6, 8}};

    void SetUp() override { AddGrid("flare4", 16, 16); }

    void Run(float seconds)
    {
        for (float t = 0; t < seconds - frame / 2; t += frame)
            driver.Frame({&lock});
    }
};

// The cut-out lies where the plate does under the picture's (119, -155) corner.
TEST_F(NodeLockEffectTest, CutsItsPlateOutOfTheLitPictureAndCoversThePlate)
{
    lock.Setup(plate);
    EXPECT_EQ(lock.state, 0);
    const ImageInfo& image = lock.sprite.image;
    EXPECT_EQ(image.texture, plates);
    EXPECT_FLOAT_EQ(image.u * 1024, 524 - 151);
    EXPECT_FLOAT_EQ(image.v * 1024, 318 + 115);
    EXPECT_EQ(image.frameWidth, 64);
    EXPECT_EQ(image.frameHeight, 80);
    EXPECT_EQ(lock.sprite.x, 524 - 32);
    EXPECT_EQ(lock.sprite.y, 318 - 40);
    EXPECT_EQ(lock.sprite.blend[0], 4);
    EXPECT_EQ(lock.sprite.blend[1], 4);
    EXPECT_EQ(lock.emitter.GetSourceCount(), 1);
}

// In over 0.4 s with the glow pulsing; released, sprite and embers fade as (1 - t)^2
// and the effect ends after a second.
TEST_F(NodeLockEffectTest, FadesInPulsesAndFadesOutOnceReleased)
{
    lock.Setup(plate);
    Run(0.2f);
    EXPECT_NEAR(lock.sprite.GetAlpha(0), 0.5f, 0.01f);
    EXPECT_NEAR(lock.sprite.GetAlpha(1), 0.3f - 0.3f * std::cos(0.2f * 3 * 3.14159265f / 4), 0.01f);
    EXPECT_NEAR(lock.emitter.GetGroupAlpha(0), 0.5f, 0.01f);
    Run(1.2f);
    EXPECT_FLOAT_EQ(lock.sprite.GetAlpha(0), 1);
    EXPECT_NEAR(lock.sprite.GetAlpha(1), 0.3f - 0.3f * std::cos(1.4f * 3 * 3.14159265f / 4), 0.01f);

    lock.Release();
    EXPECT_EQ(lock.state, 1);
    EXPECT_EQ(lock.emitter.GetSourceCount(), 0) << "the embers stop coming";
    Run(0.5f);
    EXPECT_NEAR(lock.sprite.GetAlpha(0), 0.25f, 0.01f);
    EXPECT_NEAR(lock.emitter.GetGroupAlpha(0), 0.25f, 0.01f);
    Run(0.5f - frame);
    EXPECT_TRUE(lock.IsActive());
    Run(2 * frame);
    EXPECT_FALSE(lock.IsActive()) << "a second after the release";
}

TEST_F(NodeLockEffectTest, ReleaseOnlyWhileGlowing)
{
    lock.Release();
    EXPECT_EQ(lock.state, -1) << "idle";
    lock.Setup(plate);
    lock.Release();
    Run(0.5f);
    lock.Release();
    EXPECT_EQ(lock.state, 1);
    EXPECT_NEAR(lock.timer, 0.5f, 0.001f) << "a second release does not restart the fade";
}

// Without the picture the plate's glow is an untextured quad: no crash.
TEST_F(NodeLockEffectTest, MissingPicturesDrawNothingTextured)
{
    Loader().UnloadAll();
    lock.Setup(plate);
    Run(0.5f);
    EXPECT_EQ(lock.sprite.image.texture, nullptr);
    EXPECT_TRUE(lock.IsActive());
}

// Set up on its plate, glowing and pulsing for a while, then released and faded out.
TEST_F(NodeLockEffectTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/puzzles/records/nodelockeffect.draws", "NodeLockEffect");
    driver.course = &course;
    lock.Setup(plate);
    Run(1.5f);
    course.Note("released");
    lock.Release();
    for (int i = 0; i < 120 && lock.IsActive(); ++i)
        driver.Frame({&lock});
    ASSERT_FALSE(lock.IsActive());
    driver.Frame({&lock});
    course.Check();
}

} // namespace
