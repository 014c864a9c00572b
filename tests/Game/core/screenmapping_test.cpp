/*
 * Checks the conversions from screen position to stereo pan, from screen size to projection, and
 * from clip space to back buffer pixels, against worked numbers. The functions take no sizes,
 * canvas or transforms as arguments: a test sets the shared screen sizes and creates the canvas
 * and shader manager before it calls them.
 */
#include "Game/core/screenmapping.h"
#include "Strevan/Common/matrix4.h"
#include "support/fakecanvas.h"
#include "support/recordingshadermanager.h"
#include "support/screensizes.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(ScreenXToPan, SpreadsTheScreenOverAQuarterOfTheStereoField)
{
    ScreenSizes::Set(1280, 768, 1280, 768);
    // Pan is 0.35 + 0.3 * x / 1280 with x held to the screen: 1024 gives 0.35 + 0.24 = 0.59, and
    // -500 counts as 0.
    const struct {
        float x, pan;
    } cases[] = {{0, 0.35f}, {640, 0.5f}, {1280, 0.65f}, {1024, 0.59f}, {-500, 0.35f}, {3000, 0.65f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ScreenXToPan(c.x), c.pan) << c.x;
}

TEST(SetScreenProjection, MovesAShorterDisplayDownByHalfTheMissingRows)
{
    // A 720-row display lacks 48 of the 768 rows, so the band is 24; a taller one gets 0, not a
    // negative band.
    const struct {
        int displayHeight;
        float band;
    } cases[] = {{720, 24}, {768, 0}, {800, 0}};
    for (const auto& c : cases) {
        ScreenSizes::Set(1280, 768, 1280, c.displayHeight);
        Matrix4 projection;
        SetScreenProjection(500, 2, 10000, projection);
        Matrix4 expected;
        const float h = static_cast<float>(c.displayHeight);
        // The near plane is 500 / 2 = 250, half the screen's distance, so the extents halve too:
        // 640 becomes 320, and at 720 rows top and bottom are 192 and -168.
        expected.SetPerspectiveOffCenter(-320, 320, (c.band + h / 2) / 2, (c.band - h / 2) / 2, 250, 10000);
        EXPECT_EQ(std::memcmp(&projection, &expected, sizeof projection), 0) << c.displayHeight;
        EXPECT_FLOAT_EQ(projection.m32, 2 * c.band / h) << c.displayHeight;
    }
}

namespace {

class SizedCanvas : public FakeCanvas {
public:
    DisplaySettings settings;
    const DisplaySettings* GetCurrentSettings() const override { return &settings; }
};

} // namespace

TEST(ScreenToWorld, MapsThroughTheTransformsOntoTheBackBuffer)
{
    ScreenSizes::Set(1280, 768, 1280, 768);
    ScreenSizes::SetViewOffset(10, 20);
    RecordingShaderManager shaders;
    SizedCanvas canvas;
    canvas.settings.width = 1280;
    canvas.settings.height = 768;

    // Identity transforms: clip space onto the back buffer, plus the view offset.
    float corner[2] = {-1, 1};
    ScreenToWorld(corner);
    EXPECT_FLOAT_EQ(corner[0], 10);
    EXPECT_FLOAT_EQ(corner[1], 20);
    // x: (0.5 + 1) / 2 * 1280 = 960. y runs downwards on the back buffer: (1 + 0.5) / 2 * 768 =
    // 576.
    float centre[2] = {0.5f, -0.5f};
    ScreenToWorld(centre);
    EXPECT_FLOAT_EQ(centre[0], 960 + 10);
    EXPECT_FLOAT_EQ(centre[1], 576 + 20);

    // A view that moves everything by 0.5 right.
    Matrix4 view;
    view.m41 = 0.5f;
    shaders.SetTransform(0, view, false);
    // The view takes x from -1 to -0.5, a quarter of the width: 320.
    float moved[2] = {-1, 1};
    ScreenToWorld(moved);
    EXPECT_FLOAT_EQ(moved[0], 320 + 10);
    EXPECT_FLOAT_EQ(moved[1], 20);
}

TEST(ScreenToWorld, LeavesThePointWithoutABackBuffer)
{
    FakeCanvas canvas;
    RecordingShaderManager shaders;
    float point[2] = {0.25f, 0.75f};
    ScreenToWorld(point);
    EXPECT_EQ(point[0], 0.25f);
    EXPECT_EQ(point[1], 0.75f);
}
