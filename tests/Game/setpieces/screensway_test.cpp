/*
 * Checks the transforms that ScreenTremor and ScreenSway leave in the shader manager: the world
 * transform at index 0 and the screen transform at index 2. Two helpers carry display pixels
 * through the screen matrix, so that zoom, shake and pan can be checked as pixel positions.
 */
#include "Game/setpieces/screensway.h"

#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/matrix4.h"
#include "support/displaycanvas.h"
#include "support/recordingshadermanager.h"
#include "support/screensizes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The screen transform's matrix works in clip units: a display pixel p lands where
// 2 p / size - 1 is carried by it.
float WideDisplayX(const Matrix4& m, float x) { return ((2 * x / 1600 - 1) * m.m11 + m.m41 + 1) * 1600 / 2; }
// Clip y points up while display y points down, hence the flip on the way in and out: y 0 becomes
// 1, 450 becomes 0, and a positive m42 moves the picture up.
float WideDisplayY(const Matrix4& m, float y) { return (1 - (1 - 2 * y / 900) * m.m22 - m.m42) * 900 / 2; }

class ScreenSwayTest : public testing::Test {
protected:
    RecordingShaderManager shader;
    DisplayCanvas canvas;

    ScreenSwayTest()
    {
        // Display and screen differ in size, so their centres, (800, 450) and (640, 384), cannot
        // be mistaken for each other.
        canvas.settings.width = 1600;
        canvas.settings.height = 900;
        ScreenSizes::Set(1280, 768, 1600, 900);
    }
};

TEST_F(ScreenSwayTest, ATremorZoomsAboutTheDisplayCentreAndShiftsByItsShake)
{
    // The zooms are added to 1: the right edge goes from 1600 to 1680 and the top edge from 0 to
    // -22.5.
    ScreenTremor(0, 0, 0.1f, 0.05f);
    const Matrix4& m = shader.GetTransform(2);
    EXPECT_NEAR(WideDisplayX(m, 800), 800, 1e-3f);
    EXPECT_NEAR(WideDisplayY(m, 450), 450, 1e-3f);
    EXPECT_NEAR(WideDisplayX(m, 1600), 800 + 800 * 1.1f, 1e-2f);
    EXPECT_NEAR(WideDisplayY(m, 0), 450 - 450 * 1.05f, 1e-2f);

    // Had the first zoom stayed, x 100 would land at 36 instead of 106.
    ScreenTremor(6, -4, 0, 0);
    EXPECT_NEAR(WideDisplayX(shader.GetTransform(2), 100), 106, 1e-3f);
    EXPECT_NEAR(WideDisplayY(shader.GetTransform(2), 100), 96, 1e-3f) << "the later call wins";
}

TEST_F(ScreenSwayTest, ASwayTurnsAboutTheScreenCentreScalesAboutTheDisplayCentreAndPans)
{
    ScreenSway(1.4f, 1.2f, pi / 2, 10, -20);
    const Matrix4& world = shader.GetTransform(0);
    // The screen centre goes to the view's origin; a point right of it turns below it.
    Vector3 centre{640, 384, 0};
    world.TransformPoint(centre);
    EXPECT_NEAR(centre.x, 0, 1e-3f);
    EXPECT_NEAR(centre.y, 0, 1e-3f);
    // Still 100 from the centre after the turn despite the 1.4 zoom, because the zoom is in the
    // screen transform and the world transform only moves and turns.
    Vector3 right{740, 384, 0};
    world.TransformPoint(right);
    EXPECT_NEAR(right.x, 0, 1e-3f);
    EXPECT_NEAR(std::fabs(right.y), 100, 1e-3f);

    const Matrix4& screen = shader.GetTransform(2);
    EXPECT_NEAR(WideDisplayX(screen, 800), 810, 1e-3f);
    EXPECT_NEAR(WideDisplayY(screen, 450), 430, 1e-3f);
    EXPECT_NEAR(screen.m11, 1.4f, 1e-6f);
    EXPECT_NEAR(screen.m22, 1.2f, 1e-6f);
}

TEST_F(ScreenSwayTest, NoZoomTurnOrPanIsThePlainView)
{
    // The world transform still moves the screen centre to the origin; only the turn, zoom and pan
    // drop out.
    ScreenSway(1, 1, 0, 0, 0);
    const Matrix4& world = shader.GetTransform(0);
    EXPECT_EQ(world.m11, 1);
    EXPECT_EQ(world.m41, -640);
    EXPECT_EQ(world.m42, -384);
    const Matrix4& screen = shader.GetTransform(2);
    EXPECT_EQ(screen.m11, 1);
    EXPECT_EQ(screen.m41, 0);
    EXPECT_EQ(screen.m42, 0);
}

} // namespace
