/*
 * Lays out a ViewPort, an image with four plain frames that fill the screen around it, and checks
 * the frames' corners, colour and visibility. UpdateFrame writes the vertices, so it has to run
 * inside the driver's Write, while the shared buffers are open, and before the view is rendered.
 * The last test moves the window about and hands each frame's draws to a DrawCourse.
 */
#include "Game/effects/viewport.h"

#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class ViewPortTest : public EffectFixture {
protected:
    EffectDriver driver{shader};
    ViewPort view;

    void LayOutAndDraw()
    {
        // Bypasses the driver's Frame, which flushes the shader at its end; the tests read
        // shader.draws directly after this.
        driver.Write([&] { view.UpdateFrame(); });
        RenderKeepingTransforms(shader, view);
    }

    // The four corners that frame i drew.
    std::vector<SpriteVertex> Corners(int i) const
    {
        std::vector<SpriteVertex> corners;
        // The corners come in the order top left, top right, bottom left, bottom right.
        const std::int32_t first = view.frames[i].instances[0].firstVertex0;
        for (int k = 0; k < 4; ++k)
            corners.push_back(shader.VertexAt<SpriteVertex>(sharedVertexKey, first + k));
        return corners;
    }
};

TEST_F(ViewPortTest, AnImageOverTheWholeScreenHidesEveryFrame)
{
    view.Setup(AddGrid("card", 1280, 768));
    view.SetPosition(640, 384);
    LayOutAndDraw();
    for (const Sprite& frame : view.frames)
        EXPECT_FALSE(frame.visible);
    // The one draw left is the image's own, in state 6; a frame is drawn in state 8 with no
    // texture.
    ASSERT_EQ(shader.draws.size(), 1u);
    EXPECT_EQ(shader.draws[0].state, 6);
}

TEST_F(ViewPortTest, FramesTileTheScreenAroundTheImageInItsColour)
{
    view.Setup(AddGrid("hole", 100, 60));
    view.SetColour(0xFF204060);
    view.image.SetAlpha(0, 0.5f);
    view.SetScale(2);
    view.SetPosition(500, 300); // the image spans 400..600 by 240..360
    LayOutAndDraw();
    struct Rect {
        float x, y, w, h;
    };
    // The frames are top, right, bottom and left, laid like a pinwheel: each runs on past one
    // corner of the image, so the corners are covered once and nothing overlaps. With the image's
    // 200 by 120 their areas add up to the full 1280 by 768.
    const Rect expected[4] = {{0, 0, 600, 240}, {600, 0, 680, 360}, {400, 360, 880, 408}, {0, 240, 400, 528}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(view.frames[i].visible);
        const auto corners = Corners(i);
        const Rect& r = expected[i];
        const float xs[4] = {r.x, r.x + r.w, r.x, r.x + r.w};
        const float ys[4] = {r.y, r.y, r.y + r.h, r.y + r.h};
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(corners[static_cast<std::size_t>(k)].x, xs[k]);
            EXPECT_FLOAT_EQ(corners[static_cast<std::size_t>(k)].y, ys[k]);
            // The image's alpha replaces the colour's own: half of 255 cuts down to 0x7F, while
            // red, green and blue stay as set.
            EXPECT_EQ(corners[static_cast<std::size_t>(k)].colour, 0x7F204060u);
        }
    }
    ASSERT_EQ(shader.draws.size(), 5u);
    EXPECT_EQ(shader.draws[1].state, 8);
    EXPECT_EQ(shader.draws[1].texture, nullptr);
}

TEST_F(ViewPortTest, CentredAtTheTopLeftOnlyTheRightAndBottomFramesShow)
{
    view.Setup(AddGrid("hole", 100, 100));
    // The image spans -50 to 50 both ways, so nothing of the screen is left above it or to its
    // left.
    view.SetPosition(0, 0);
    LayOutAndDraw();
    EXPECT_FALSE(view.frames[0].visible);
    EXPECT_TRUE(view.frames[1].visible);
    EXPECT_TRUE(view.frames[2].visible);
    EXPECT_FALSE(view.frames[3].visible);
    EXPECT_EQ(shader.draws.size(), 3u);
    EXPECT_EQ(shader.unlockedWrites, 0);
}

TEST_F(ViewPortTest, AMissingPictureCountsAsThirtyTwoPixels)
{
    view.Setup(nullptr);
    view.SetPosition(100, 100);
    LayOutAndDraw();
    // Half of 32 added to 100: the right frame starts at x 116 and the bottom frame at y 116.
    EXPECT_FLOAT_EQ(Corners(1)[0].x, 116);
    EXPECT_FLOAT_EQ(Corners(2)[0].y, 116);
}

// The tutorial's spotlight: the dark card fades in and its window moves and closes in on
// a button, the frames filling the rest of the screen in the card's colour; a window at
// the corner leaves two frames, one over the whole screen none.
TEST_F(ViewPortTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/effects/records/viewport.draws", "ViewPort");
    driver.course = &course;
    view.Setup(AddGrid("viewport_tutorial", 512, 512));
    view.SetColour(0xFF090711);
    view.image.SetAlpha(0, 0);
    for (std::int32_t i = 0; i <= 60; ++i) {
        const float t = static_cast<float>(i) / 60;
        driver.Write([&] {
            view.SetPosition(400 + 600 * t, 300 + 300 * t);
            // The window shrinks from 400 to 160 pixels across; dividing by the picture's 512
            // gives scales from 0.78 down to 0.31.
            view.SetScale(2 * (200 - 120 * t) / 512);
            // The card reaches its 0.9 halfway through the move and keeps it: 0.45 at t 0.25, 0.9
            // from 0.5 on.
            view.image.SetAlpha(0, 0.9f * std::min(t / 0.5f, 1.0f));
            view.UpdateFrame();
        });
        // The view goes in as a layer, which Frame renders but does not update, hence the Write
        // before it.
        driver.Frame({}, {&view});
    }
    const auto place = [&](const char* note, float x, float y, float scale) {
        course.Note(note);
        for (std::int32_t i = 0; i < 6; ++i) {
            driver.Write([&] {
                view.SetPosition(x, y);
                view.SetScale(scale);
                view.UpdateFrame();
            });
            driver.Frame({}, {&view});
        }
    };
    place("window at the top-left corner", 0, 0, 0.5f);
    // 512 * 3 is 1536 pixels, more than the screen either way, so no frame has anything to fill.
    place("window over the whole screen", 640, 384, 3);
    course.Check();
}

} // namespace
