// Glowing eyes: where they sit in their perspective view, how they open, blink and close.
#include "Game/ambient/glowingeyes.h"
#include "Game/effects/cameraview.h"
#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class GlowingEyesTest : public EffectFixture {
protected:
    EffectDriver driver{shader};
    GlowingEyes eyes;

    GlowingEyesTest()
    {
        AddGrid("eyes", 64, 32);
        AddGrid("flare4", 64, 64);
        // The frame loop's view: virtual pixels moved by half the screen.
        Matrix4 centred;
        centred.m41 = -640;
        centred.m42 = -384;
        shader.SetTransform(0, centred, false);
    }

    // Where the world point lands on the 1280 x 768 screen in the eyes' view.
    Vector2 ToScreen(const Vector3& p)
    {
        BeginCameraView(eyes.camera, GlowingEyes::farPlane);
        const Matrix4 m0 = shader.GetTransform(0);
        const Matrix4 m1 = shader.GetTransform(1);
        EndCameraView();
        Vector3 inView = p;
        m0.TransformPoint(inView);
        const float x = inView.x * m1.m11 + inView.y * m1.m21 + inView.z * m1.m31 + m1.m41;
        const float y = inView.x * m1.m12 + inView.y * m1.m22 + inView.z * m1.m32 + m1.m42;
        const float w = inView.x * m1.m14 + inView.y * m1.m24 + inView.z * m1.m34 + m1.m44;
        return {(x / w + 1) * 640, (1 - y / w) * 384};
    }
};

TEST_F(GlowingEyesTest, SitOnTheirScreenPointWhateverTheDepth)
{
    for (const float depth : {640.0f, 16000.0f, 50000.0f}) {
        const Vector3 point{196, 445, depth};
        eyes.Setup(&point, 0xFFFF4020);
        EXPECT_FLOAT_EQ(eyes.position.z, depth);
        const Vector2 screen = ToScreen(eyes.position);
        EXPECT_NEAR(screen.x, 196, 0.05f) << "depth " << depth;
        EXPECT_NEAR(screen.y, 445, 0.05f) << "depth " << depth;
    }
}

TEST_F(GlowingEyesTest, StartClosedOpenAndCloseTogetherAndBlinkOutOfStep)
{
    const Vector3 point{640, 300, 16000};
    eyes.Setup(&point, 0xFF40FF40);
    EXPECT_EQ(eyes.state, GlowingEyes::closed);
    std::int32_t openings = 0, closings = 0, blinksApart = 0, drawnFrames = 0;
    std::int32_t last = eyes.state;
    // How long each closed and open period lasted: closed 1 to 6 s at first, then open 8 to
    // 12 s, then in turn closed 2 to 8 s and open 4 to 10 s.
    struct Period {
        float shortest, longest;
    };
    const Period firstClosed{1, 6}, firstOpen{8, 12}, closed{2, 8}, open{4, 10};
    float since = 0;
    for (std::int32_t frame = 0; frame < 60 * 60; ++frame) {
        driver.Frame({&eyes});
        since += EffectDriver::frameSeconds;
        if (eyes.state != last) {
            const bool first = openings + closings < 2;
            const Period& period = last == GlowingEyes::closed ? (first ? firstClosed : closed)
                                                               : (first ? firstOpen : open);
            EXPECT_GE(since, period.shortest - EffectDriver::frameSeconds) << "frame " << frame;
            EXPECT_LE(since, period.longest + EffectDriver::frameSeconds) << "frame " << frame;
            since = 0;
        }
        const float left = eyes.leftEye.GetAlpha(0);
        const float right = eyes.rightEye.GetAlpha(0);
        if (eyes.openness == 0) {
            ASSERT_TRUE(left == 0 && right == 0) << "frame " << frame;
        }
        ASSERT_FLOAT_EQ(left, eyes.leftBlink * eyes.openness);
        ASSERT_FLOAT_EQ(right, eyes.rightBlink * eyes.openness);
        blinksApart += std::fabs(eyes.leftBlink - eyes.rightBlink) > 0.05f ? 1 : 0;
        drawnFrames += driver.draws.empty() ? 0 : 1;
        openings += last == GlowingEyes::closed && eyes.state == GlowingEyes::open ? 1 : 0;
        closings += last == GlowingEyes::open && eyes.state == GlowingEyes::closed ? 1 : 0;
        last = eyes.state;
    }
    EXPECT_GE(openings, 2);
    EXPECT_GE(closings, 1);
    EXPECT_GT(blinksApart, 0);
    EXPECT_GT(drawnFrames, 0);
}

TEST_F(GlowingEyesTest, NeverOpenBeyondTheOwnersMaximum)
{
    const Vector3 point{300, 300, 8000};
    eyes.Setup(&point, 0xFFFFFFFF);
    eyes.maxOpenness = 0.75f;
    float widest = 0;
    for (std::int32_t frame = 0; frame < 60 * 30; ++frame) {
        driver.Frame({&eyes});
        ASSERT_LE(eyes.openness, 0.75f);
        ASSERT_LE(eyes.leftEye.GetAlpha(0), 0.75f);
        ASSERT_LE(eyes.glow.GetAlpha(0), 0.75f * 0.75f + 1e-6f);
        widest = std::max(widest, eyes.openness);
    }
    EXPECT_FLOAT_EQ(widest, 0.75f);
}

TEST_F(GlowingEyesTest, StopMakesThemIdleAndSilent)
{
    const Vector3 point{300, 300, 8000};
    eyes.Setup(&point, 0xFFFFFFFF);
    eyes.openness = 1;
    eyes.state = GlowingEyes::open;
    driver.Frame({&eyes});
    EXPECT_FALSE(driver.draws.empty());
    eyes.Stop();
    EXPECT_FALSE(eyes.IsActive());
    driver.Frame({&eyes});
    EXPECT_TRUE(driver.draws.empty());
}

// Closed at first, then open (for 8 to 12 s the first time), blinking and glancing, until
// they close; closed for 2 to 8 s, then open again (for 4 to 10 s from now on) until they
// close a second time.
TEST_F(GlowingEyesTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/ambient/records/glowingeyes.draws", "GlowingEyes", 0.5f);
    driver.course = &course;
    const Vector3 point{400, 300, 8000};
    eyes.Setup(&point, 0xFFFF4020);
    std::int32_t closings = 0;
    for (std::int32_t frame = 0; frame < 40 * 60 && closings < 2; ++frame) {
        const std::int32_t before = eyes.state;
        driver.Frame({&eyes});
        closings += before == GlowingEyes::open && eyes.state == GlowingEyes::closed ? 1 : 0;
    }
    ASSERT_EQ(closings, 2) << "open and closed twice within 36 s";
    driver.Run(eyes, 30);
    course.Check();
}

// Closer: the eyes open over 0.3 s, then blink, each eye a little out of step, at 4 to 8
// blinks a second; then again at the 2 to 5 a second of every later blink.
TEST_F(GlowingEyesTest, DrawsItsCourseOpeningAndBlinking)
{
    DrawCourse course(shader, "Game/ambient/records/glowingeyesblink.draws", "GlowingEyes", 0.05f);
    driver.course = &course;
    const Vector3 point{400, 300, 8000};
    eyes.Setup(&point, 0xFFFF4020);
    course.Note("opening due in 0.1 s");
    eyes.timer = -0.1f;
    driver.Run(eyes, 30);
    ASSERT_EQ(eyes.state, GlowingEyes::open);
    for (const char* blink : {"blink due in 0.1 s", "next blink, at its own speeds, due in 0.1 s"}) {
        course.Note(blink);
        eyes.blinkTimer = -0.1f;
        driver.Run(eyes, 42);
    }
    course.Check();
}

} // namespace
