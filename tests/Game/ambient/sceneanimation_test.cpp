// Scene animations: step mode cross-fades frame by frame, sweep mode runs through all.
#include "Game/ambient/sceneanimation.h"
#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The sprite sheet, the driver and one animation are built afresh for each test, and the tests
// read the animation's own fields after every driven frame to follow its state.
class SceneAnimationTest : public EffectFixture {
protected:
    // Seconds per frame in the timed tests. It is also the unit of their tolerances, since a
    // change of state can be seen only after a whole frame.
    static constexpr float step = 0.02f;
    EffectDriver driver{shader};
    SceneAnimation animation;
    ImageInfo frames;

    // Frames are 64 x 64 and lie side by side, so the 256 x 64 picture has room for four at most.
    void MakeFrames(std::int32_t count)
    {
        frames.Set(AddGrid("test.treeanim", 256, 64), 0, 0, 64, 64, count, count, 1);
    }
};

TEST_F(SceneAnimationTest, StepModeAlternatesTwoFramesEachMoveTakingTheMoveDuration)
{
    MakeFrames(2);
    const Vector2 pause{1, 2};
    animation.Setup(&frames, 100, 50, &pause, 0.5f);
    EXPECT_EQ(animation.currentFrame, 0);
    // Frame 0 counts as shown at time zero, so the first hold is measured like the later ones.
    std::vector<std::int32_t> shown{0};
    float elapsed = 0, moveStarted = -1, frameChanged = 0;
    bool moving = false;
    while (shown.size() < 6) {
        ASSERT_LT(elapsed, 60) << "fewer than six frames shown in a minute";
        driver.Frame({&animation}, {}, step);
        elapsed += step;
        // The move starts when the pause has run out. This is noticed up to a step late, so the
        // hold may measure 0.97 to 2.03 s for a pause of 1 to 2 s.
        if (!moving && animation.pauseTimer <= 0) {
            moving = true;
            moveStarted = elapsed;
            const float held = moveStarted - frameChanged;
            EXPECT_GE(held, 1 - 1.5f * step);
            EXPECT_LE(held, 2 + 1.5f * step);
        }
        // The frame number changes at the end of the cross-fade, not at its start, so the time
        // since the pause ran out is the length of the move: 0.5 s, give or take 0.03 s.
        if (animation.currentFrame != shown.back()) {
            ASSERT_TRUE(moving);
            EXPECT_NEAR(elapsed - moveStarted, 0.5f, 1.5f * step);
            shown.push_back(animation.currentFrame);
            frameChanged = elapsed;
            moving = false;
        }
        ASSERT_LT(elapsed, 30);
    }
    EXPECT_EQ(shown, (std::vector<std::int32_t>{0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(animation.sprite.image.frameCount, 2);
}

TEST_F(SceneAnimationTest, SweepShowsEveryFrameInOrderAndRestsOnTheFirst)
{
    MakeFrames(4);
    const Vector2 pause{0.5f, 1};
    const Vector2 sweep{1, 1};
    animation.SetupSweep(&frames, 0, 0, &pause, &sweep);
    // The second round shows that a sweep starts from the first frame again after the rest.
    for (int round = 0; round < 2; ++round) {
        std::vector<std::int32_t> sweepFrames;
        for (int frame = 0; animation.state != SceneAnimation::sweeping; ++frame) {
            ASSERT_LT(frame, 6000) << "round " << round << " never sweeps";
            driver.Frame({&animation}, {}, step);
        }
        // The frame is noted before the driver moves on. The list so begins with the sweep's first
        // frame and leaves out the return to frame 0 that ends it.
        for (int frame = 0; animation.state == SceneAnimation::sweeping; ++frame) {
            ASSERT_LT(frame, 6000) << "round " << round << " sweeps on";
            if (sweepFrames.empty() || sweepFrames.back() != animation.currentFrame)
                sweepFrames.push_back(animation.currentFrame);
            driver.Frame({&animation}, {}, step);
        }
        EXPECT_EQ(sweepFrames, (std::vector<std::int32_t>{0, 1, 2, 3})) << "round " << round;
        EXPECT_EQ(animation.currentFrame, 0);
        EXPECT_EQ(animation.state, SceneAnimation::holding);
        // A new pause of at least 0.5 s has been set by the time the sweep ends, of which one step
        // may already be spent.
        EXPECT_GE(animation.pauseTimer, 0.5f - step);
    }
}

TEST_F(SceneAnimationTest, IdleUntilSetUpAndAfterStop)
{
    MakeFrames(2);
    driver.Frame({&animation});
    EXPECT_TRUE(driver.draws.empty());
    const Vector2 pause{1, 1};
    animation.Setup(&frames, 0, 0, &pause, 0.1f);
    driver.Frame({&animation});
    EXPECT_FALSE(driver.draws.empty());
    animation.Stop();
    driver.Frame({&animation});
    EXPECT_TRUE(driver.draws.empty());
}

// Two frames in step mode: a hold, a cross-fade to the second, a hold, a cross-fade back;
// and the same again.
TEST_F(SceneAnimationTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/ambient/records/sceneanimation.draws", "SceneAnimation");
    driver.course = &course;
    MakeFrames(2);
    const Vector2 pause{1, 1.5f};
    animation.Setup(&frames, 100, 50, &pause, 0.5f);
    std::int32_t moves = 0;
    // Four rounds take at most 4 x (1.5 + 0.5) = 8 s, so the limit of 660 frames is reached only
    // if the animation is stuck.
    for (std::int32_t frame = 0; frame < 11 * 60 && moves < 4; ++frame) {
        const std::int32_t shown = animation.currentFrame;
        driver.Frame({&animation});
        moves += animation.currentFrame != shown ? 1 : 0;
    }
    ASSERT_EQ(moves, 4) << "four moves within 10 s";
    // Half a second more shows the next hold, which lasts at least 1 s, so no fifth move can
    // begin.
    driver.Run(animation, 30);
    course.Check();
}

// Four frames in sweep mode: a pause of half a second, one sweep through every frame in
// 0.8 s, back to rest on the first; then twice again.
TEST_F(SceneAnimationTest, DrawsItsCourseSweeping)
{
    DrawCourse course(shader, "Game/ambient/records/sceneanimationsweep.draws", "SceneAnimation");
    driver.course = &course;
    MakeFrames(4);
    const Vector2 pause{0.5f, 0.5f};
    const Vector2 sweep{0.8f, 0.8f};
    animation.SetupSweep(&frames, 100, 50, &pause, &sweep);
    // Both ranges have equal ends, which fixes the timing: three rounds of 0.5 + 0.8 s take 3.9 s,
    // and 252 frames are 4.2 s, ending inside the fourth pause.
    driver.Run(animation, 252);
    course.Check();
}

} // namespace
