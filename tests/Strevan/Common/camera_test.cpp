/*
 * Checks the camera's perspective projection, its inverse and the test for points behind the
 * camera, with values worked out by hand.
 */
#include "Strevan/Common/camera.h"
#include "vectornear.h"

#include <gtest/gtest.h>

namespace {

constexpr float cameraTolerance = 1e-4f;

TEST(Camera, ProjectToScreen)
{
    Camera camera;
    EXPECT_EQ(camera.focalLength, 640);
    camera.Reset(1280, 768, 640);
    struct Case {
        Vector3 point;
        Vector3 screen;
        float scale;
    };
    // The scale is focal length over depth, and the centre is half the screen. For {100, 0, 1280}
    // it is 640 / 1280 = 0.5, so x = 640 + 100 * 0.5 = 690. A depth of zero or less leaves the
    // point alone and returns 0.
    const Case cases[] = {
        {{0, 0, 640}, {640, 384, 640}, 1},
        {{100, 0, 1280}, {690, 384, 1280}, 0.5f},
        {{-64, 32, 320}, {512, 448, 320}, 2},
        {{5, 6, 0}, {5, 6, 0}, 0},
        {{5, 6, -10}, {5, 6, -10}, 0},
    };
    for (const Case& c : cases) {
        Vector3 p = c.point;
        EXPECT_NEAR(camera.ProjectToScreen(p), c.scale, cameraTolerance);
        ExpectNear(p, c.screen.x, c.screen.y, c.screen.z);
    }
}

TEST(Camera, UnprojectUndoesProject)
{
    Camera camera;
    camera.Reset(1280, 768, 640);
    Vector3 p{-300, 120, 2000};
    camera.ProjectToScreen(p);
    EXPECT_NEAR(camera.ScreenToView(p), 2000.0f / 640, cameraTolerance);
    ExpectNear(p, -300, 120, 2000);

    // The view places the camera at (1000, 0, -500) and turns it a quarter about y.
    camera.view.RotateAboutY(3.14159265f / 2);
    camera.view.m41 = 1000;
    camera.view.m43 = -500;
    // The screen's centre at depth 100 lies straight ahead, which after the turn is towards
    // negative x: 1000 - 100 = 900.
    Vector3 screen{640, 384, 100};
    camera.UnprojectToWorld(screen);
    ExpectNear(screen, 900, 0, -500);
    EXPECT_FALSE(camera.IsBehind(screen));
    EXPECT_TRUE(camera.IsBehind({1100, 0, -500}));
    EXPECT_TRUE(camera.IsBehind({1000, 50, -500}));
}

} // namespace
