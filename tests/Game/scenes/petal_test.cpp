/*
 * Launches a petal and follows it through its delay, its fade-in, its swinging fall and its end. A
 * launch settles path, scale and duration, and each update moves the timer, from which position
 * and alpha follow. Scale and swing speed are only checked against ranges, so the tests work out
 * their other expectations from the petal's own values.
 */
#include "Game/scenes/petal.h"

#include "scenefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class PetalTest : public SceneFixture {
protected:
    Petal petal;

    // Four frames of 64 pixels fit across the 256.
    PetalTest() { AddTexture("petals", 256, 128); }

    // Frames of 1/60 s until the petal ends (at most the seconds); the time then.
    float RunUntilStopped(float limit)
    {
        // Counts whole frames, so the result can exceed the true end by part of a frame. A result
        // at the limit means the petal never ended.
        float clock = 0;
        while (petal.IsActive() && clock < limit) {
            petal.Update(frameSeconds);
            clock += frameSeconds;
        }
        return clock;
    }
};

TEST_F(PetalTest, FallsAlongItsPathAtAHundredPixelsASecondTimesItsScale)
{
    petal.Launch(3, 100, -128, 300, 896, 0.5f);
    ASSERT_TRUE(petal.IsActive());
    // The delay is kept as a negative timer; the fall begins when it reaches 0.
    EXPECT_FLOAT_EQ(petal.timer, -0.5f);
    EXPECT_EQ(petal.sprite.frame, 3);
    EXPECT_EQ(petal.sprite.image.frameWidth, 64);
    EXPECT_GE(petal.scale, 0.35f);
    EXPECT_LT(petal.scale, 1.15f);
    // 200 across and 896 + 128 = 1024 down give about 1043 pixels, which at a scale of 0.5 would
    // take about 20.9 s.
    const float length = std::hypot(200.0f, 1024.0f);
    EXPECT_FLOAT_EQ(petal.duration, length / (100 * petal.scale));

    // 29 frames are 0.483 s, still inside the delay of 0.5 s.
    for (int i = 0; i < 29; ++i)
        petal.Update(frameSeconds);
    EXPECT_FLOAT_EQ(petal.sprite.GetAlpha(0), 0) << "unseen while it waits";
    EXPECT_FLOAT_EQ(petal.x, 100);
    EXPECT_FLOAT_EQ(petal.y, -128);
    // 36 frames in all, six past the delay: 0.1 s of a 0.2 s fade, so an alpha of about 0.5.
    for (int i = 0; i < 7; ++i)
        petal.Update(frameSeconds);
    EXPECT_NEAR(petal.sprite.GetAlpha(0), 6 * frameSeconds / 0.2f, 0.01f) << "fading in over 0.2 s";

    // A single long step lands the timer on half the duration, which has to match the path
    // evaluated at 0.5.
    const float halfway = petal.duration / 2 - petal.timer;
    petal.Update(halfway);
    float x = 0, y = 0;
    petal.path.EvaluateXY(0.5f, x, y);
    EXPECT_FLOAT_EQ(petal.x, x);
    EXPECT_FLOAT_EQ(petal.y, y);
    EXPECT_FLOAT_EQ(petal.sprite.GetAlpha(0), 1);

    const float left = petal.duration - petal.timer;
    EXPECT_NEAR(RunUntilStopped(left + 1), left, frameSeconds);
    EXPECT_FALSE(petal.IsActive());
    EXPECT_NEAR(petal.x, 300, 0.5f) << "it ends at its end";
    EXPECT_NEAR(petal.y, 896, 0.5f);
}

TEST_F(PetalTest, ItsSwingAndTumbleDieDownAsItAges)
{
    // Start and end share the same x, so the distance between the sprite and the petal's x is the
    // swing alone.
    petal.Launch(0, 320, -128, 320, 896, 0);
    ASSERT_TRUE(petal.IsActive());
    EXPECT_GT(petal.swingSpeed, 5 * 3.14159265f / 4 - 1e-4f);
    EXPECT_LT(petal.swingSpeed, 7 * 3.14159265f / 4);

    float widest = 0;
    for (int i = 0; i < 120; ++i) {
        petal.Update(frameSeconds);
        widest = std::max(widest, std::fabs(petal.sprite.x - petal.x));
    }
    EXPECT_GT(widest, 5) << "it swings from side to side";

    // Stops a quarter of a frame before the end: the petal is still active, but swing and tumble
    // have all but died away.
    petal.Update(petal.duration - petal.timer - frameSeconds / 4);
    ASSERT_TRUE(petal.IsActive());
    EXPECT_NEAR(petal.sprite.x, petal.x, 0.5f);
    EXPECT_NEAR(petal.sprite.rotation, 0, 0.01f);
    EXPECT_NEAR(petal.sprite.rotationX, 0, 0.01f);
}

TEST_F(PetalTest, StaysIdleWithoutAPathOrAPicture)
{
    // Start and end coincide, so the path has no length and Launch leaves the petal idle.
    petal.Launch(1, 200, 300, 200, 300, 0);
    EXPECT_FALSE(petal.IsActive()) << "no way to fall";

    host.loader.Release(host.loader.Find("petals"));
    petal.Launch(1, 200, -128, 300, 896, 0);
    EXPECT_FALSE(petal.IsActive());
    petal.Update(1);
    EXPECT_FALSE(petal.IsActive());
}

// A petal with a start delay: unseen while it waits, fading in over 0.2 s, swinging as it
// falls 400 pixels at 100 pixels a second times its scale, gone at the end of its path.
TEST_F(PetalTest, DrawsItsCourse)
{
    DrawCourse course = Course("Game/scenes/records/petal.draws", "Petal");
    petal.Launch(4, 320, 100, 320, 500, 0.3f);
    course.Note("launched with a delay of 0.3 s");
    bool falling = false;
    // At the smallest scale, 0.35, 400 pixels take about 11.4 s, so with the delay even the
    // slowest petal ends well within twenty seconds.
    for (int i = 0; i < 60 * 20 && petal.IsActive(); ++i) {
        shader.LockVertexBuffers();
        petal.Update(frameSeconds);
        shader.UnlockVertexBuffers();
        // The flag lets the note be written once, in the first frame after the delay.
        if (!falling && petal.timer > 0) {
            falling = true;
            course.Note("falls");
        }
        petal.Render();
        course.Frame(shader.draws, frameSeconds);
        shader.Flush();
    }
    ASSERT_FALSE(petal.IsActive()) << "still falling after twenty seconds";
    course.Note("at the end of its path");
    course.Check();
}

} // namespace
