/*
 * Builds Lightning bolts between two points and checks their shapes, their timing and the strip
 * and glow sprites drawn along them. Build chooses the shape and sets widths, fade times and
 * camera back to their defaults, so a test that wants other values sets them after it. RunTo()
 * then plays frames up to a time on the fixture's own clock, and the tests read the first bolt or
 * count the draws by texture. AddImages() has to come before Build, which does nothing without its
 * texture. Two longer courses are checked by a DrawCourse.
 */
#include "Game/effects/lightning.h"

#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class LightningTest : public EffectFixture {
protected:
    Lightning lightning;
    EffectDriver driver{shader};
    // Both stay null until AddImages() is called, so a test that counts draws by texture has to
    // call it first.
    TextureGrid* bolt = nullptr;
    TextureGrid* flare = nullptr;

    void AddImages()
    {
        bolt = AddGrid("lightning3", 64, 64);
        flare = AddGrid("flare7", 32, 32);
    }

    // One bolt is built, which is why the tests look at bolts[0] alone. The defaults give a bolt
    // that starts at once, stays until stopped and keeps its shape.
    void Build(std::int32_t generations, float hold = 0, float delay = 0, bool reforking = false,
               Vector3 from = {0, 0, 1000}, Vector3 to = {200, 300, 1000})
    {
        lightning.Build(&from, &to, 0xFF0000FF, 0xFFFF0000, 0.5f, 1, generations, hold, delay, reforking);
    }

    // Runs frames of dt up to the time, counted from the start.
    void RunTo(float seconds, float dt = 0.01f)
    {
        // The half frame keeps float rounding from adding a frame: if seven frames of 0.01 s sum
        // to just under 0.07, the loop still ends there.
        while (elapsed + dt / 2 < seconds) {
            driver.Frame({&lightning}, {}, dt);
            elapsed += dt;
        }
    }

    // Returns copies of the positions, so a list taken before a re-fork can be compared with one
    // taken after it.
    std::vector<Vector3> ShapePoints()
    {
        std::vector<Vector3> points;
        const Path& shape = lightning.bolts[0].shape;
        for (std::int32_t i = 0; i < shape.points.count; ++i) {
            Vector3 p;
            shape.GetPointPosition(&p, i);
            points.push_back(p);
        }
        return points;
    }

    std::int32_t DrawsWith(const ITexture* texture) const
    {
        std::int32_t n = 0;
        for (const auto& draw : driver.draws)
            n += draw.texture == texture ? 1 : 0;
        return n;
    }

    // Build does not set this back, so after a second Build the tests ask for elapsed plus a time
    // and not for the time alone.
    float elapsed = 0;
};

TEST_F(LightningTest, ShapesGrowFourSegmentsFromEachByGeneration)
{
    AddImages();
    // A generation splits a segment into four, so there are 4^n segments and one point more: 1, 4,
    // 16 and 64 segments for 2, 5, 17 and 65 points.
    const std::int32_t points[] = {2, 5, 17, 65};
    for (std::int32_t generations = 0; generations <= 3; ++generations) {
        SCOPED_TRACE(generations);
        Build(generations);
        ASSERT_TRUE(lightning.IsActive());
        EXPECT_EQ(lightning.bolts[0].shape.points.count, points[generations]);
        EXPECT_EQ(lightning.bolts[0].nextShape.points.count, points[generations]);
        // 0.2 s is past the default fade-in of 0.15 s, so the bolt is at full strength when its
        // draws are counted.
        RunTo(elapsed + 0.2f);
        EXPECT_EQ(lightning.bolts[0].segments, points[generations] - 1);
        EXPECT_EQ(DrawsWith(flare->GetSlice(0).texture), points[generations] - 1) << "one glow per segment";
        EXPECT_EQ(DrawsWith(bolt->GetSlice(0).texture), points[generations] - 1) << "one strip cell per segment";
    }
}

TEST_F(LightningTest, BuildDoesNothingWithoutItsTextureOrWithFourGenerations)
{
    Build(1);
    EXPECT_FALSE(lightning.IsActive()) << "no lightning3";
    AddImages();
    Build(4);
    EXPECT_FALSE(lightning.IsActive());
    EXPECT_EQ(lightning.bolts.count, 0);
    driver.Frame({&lightning});
    EXPECT_TRUE(driver.draws.empty());
}

TEST_F(LightningTest, WaitsFadesInHoldsFadesOutAndStops)
{
    AddImages();
    Build(2, 1, 0.5f);
    // Set after Build, which would put the default times back. With the 0.5 s delay the fade-in
    // ends at 0.65 s, the 1 s hold at 1.65 s and the fade-out at 1.85 s.
    lightning.SetFadeTimes(0.15f, 0.2f);
    struct Step {
        float time;
        bool active;
        float alpha;
    };
    // The times lie just before and after the changes and half way through the fades. At 1.84 s,
    // 0.01 s of the 0.2 s fade-out is left, which is an alpha of 0.05.
    const Step steps[] = {
        {0.49f, true, 0}, {0.575f, true, 0.5f}, {0.66f, true, 1}, {1.64f, true, 1},
        {1.75f, true, 0.5f}, {1.84f, true, 0.05f}, {1.86f, false, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.time);
        RunTo(step.time, 0.005f);
        EXPECT_EQ(lightning.IsActive(), step.active);
        if (step.active) {
            EXPECT_NEAR(lightning.alpha, step.alpha, 0.04f);
        }
    }
    EXPECT_TRUE(driver.draws.empty());
}

TEST_F(LightningTest, HoldZeroStaysUntilStop)
{
    AddImages();
    Build(1, 0);
    // Far longer than the fades, so a hold of 0 taken as no hold at all would have ended the bolt
    // by now.
    RunTo(10, 0.1f);
    EXPECT_TRUE(lightning.IsActive());
    EXPECT_FLOAT_EQ(lightning.alpha, 1);
    EXPECT_GT(DrawsWith(flare->GetSlice(0).texture), 0);
    lightning.Stop();
    EXPECT_FALSE(lightning.IsActive());
    EXPECT_EQ(lightning.clock, 0);
    driver.Frame({&lightning});
    EXPECT_TRUE(driver.draws.empty());
}

TEST_F(LightningTest, OnlyReforkingChangesTheShape)
{
    AddImages();
    Build(2);
    const std::vector<Vector3> first = ShapePoints();
    RunTo(2);
    const std::vector<Vector3> later = ShapePoints();
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Compared exactly, since a shape that is left alone keeps the same floats.
        EXPECT_EQ(first[i].x, later[i].x);
        EXPECT_EQ(first[i].y, later[i].y);
    }

    Build(2, 0, 0, true);
    const float period = lightning.bolts[0].jitterPeriod;
    EXPECT_GE(period, 0.04f);
    EXPECT_LE(period, 0.06f);
    const std::vector<Vector3> before = ShapePoints();
    // 0.07 s is longer than the longest period of 0.06 s, so at least one re-fork has happened
    // whatever period was drawn.
    RunTo(elapsed + 0.07f);
    const std::vector<Vector3> after = ShapePoints();
    // Two generations give 17 points, so point 8 is the middle one, well away from the fixed ends.
    EXPECT_NE(before[8].x, after[8].x);
    EXPECT_FLOAT_EQ(after.front().x, 0) << "the ends stay";
    EXPECT_FLOAT_EQ(after.back().y, 300);
}

TEST_F(LightningTest, SettersHoldTheirLimitsAndBuildResetsThem)
{
    AddImages();
    // A fade time of zero or less is raised to 0.0001 s, so the times stay above zero.
    lightning.SetFadeTimes(0, -1);
    EXPECT_FLOAT_EQ(lightning.fadeIn, 0.0001f);
    EXPECT_FLOAT_EQ(lightning.fadeOut, 0.0001f);
    Camera camera;
    camera.view.m41 = 50;
    camera.focalLength = 900;
    // This Build comes before the width and camera are set, and the second one after, so the
    // checks at the end show that the second put the defaults back.
    Build(1);
    lightning.SetWidth(40, 10);
    lightning.SetTransform(camera);
    EXPECT_FLOAT_EQ(lightning.view.focalLength, 900);
    Build(1);
    EXPECT_FLOAT_EQ(lightning.startWidth, 100);
    EXPECT_FLOAT_EQ(lightning.endWidth, 100);
    EXPECT_FLOAT_EQ(lightning.fadeIn, 0.15f);
    EXPECT_FLOAT_EQ(lightning.view.focalLength, 640);
    EXPECT_FLOAT_EQ(lightning.view.view.m41, 0);
    EXPECT_FLOAT_EQ(lightning.view.viewportWidth, 1280);
}

TEST_F(LightningTest, TheStripTapersFromStartToEndAndFacesTheViewer)
{
    AddImages();
    // With no generations the bolt is one straight segment, so the strip has two rows: row 0 at
    // the start and row 1 at the end.
    Build(0, 0, 0, false, {0, 0, 1000}, {200, 0, 1000});
    lightning.SetWidth(100, 20);
    RunTo(0.2f);
    Ribbon& strip = lightning.bolts[0].strip;
    const RibbonVertex& startUpper = *strip.GetVertex(0, 0);
    const RibbonVertex& startLower = *strip.GetVertex(0, 1);
    // The width is measured from the middle line to one side: 100 gives y from -100 to 100, and
    // the end width of 20 gives the 40 across checked below.
    EXPECT_FLOAT_EQ(startUpper.y, -100);
    EXPECT_FLOAT_EQ(startLower.y, 100);
    EXPECT_FLOAT_EQ(startUpper.z, 1000) << "the side is across the line of sight";
    const RibbonVertex& endUpper = *strip.GetVertex(1, 0);
    const RibbonVertex& endLower = *strip.GetVertex(1, 1);
    const float endWidth = std::hypot(endUpper.x - endLower.x, endUpper.y - endLower.y, endUpper.z - endLower.z);
    EXPECT_NEAR(endWidth, 40, 0.05f);
    EXPECT_EQ(startUpper.colour, 0xFF0000FFu) << "full alpha after the fade-in";
    EXPECT_EQ(endUpper.colour, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(endUpper.u, 1);
    EXPECT_FLOAT_EQ(endLower.v, 1);

    // The glow: 200 units at the focal depth's 1000 / 640 is 128 pixels on the screen.
    const Sprite& glow = lightning.bolts[0].glow;
    EXPECT_FLOAT_EQ(glow.scaleX, 4 * 200.0f / 32);
    EXPECT_FLOAT_EQ(glow.scaleY, 2 * 200.0f / 32);
    // The glow sits in the middle of its segment, half way from 0 to 200, and is not turned
    // because the bolt runs level.
    EXPECT_FLOAT_EQ(glow.x, 100);
    EXPECT_FLOAT_EQ(glow.rotation, 0);
    EXPECT_FLOAT_EQ(glow.GetAlpha(0), 0.75f);
}

TEST_F(LightningTest, ZeroSideVectorsGiveNoJagAndNoWidthNeverNaN)
{
    AddImages();
    // Along (1, 1, 1) no side direction exists; the points stay on the line.
    Build(3, 0, 0, false, {0, 0, 0}, {300, 300, 300});
    // A side direction of zero length can't be normalized without dividing by zero, so the
    // coordinates are checked to be finite before they are compared.
    for (const Vector3& p : ShapePoints()) {
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_NEAR(p.x, p.y, 1e-3f);
        EXPECT_NEAR(p.y, p.z, 1e-3f);
    }
    // Straight along the line of sight the strip has no width.
    Build(0, 0, 0, false, {0, 0, 200}, {0, 0, 900});
    RunTo(elapsed + 0.2f);
    Ribbon& strip = lightning.bolts[0].strip;
    for (std::int32_t row = 0; row < 2; ++row) {
        const RibbonVertex& upper = *strip.GetVertex(row, 0);
        const RibbonVertex& lower = *strip.GetVertex(row, 1);
        ASSERT_TRUE(std::isfinite(upper.x) && std::isfinite(upper.y) && std::isfinite(upper.z));
        // With no width the upper and lower vertices fall on the same x and y.
        EXPECT_EQ(upper.x, lower.x);
        EXPECT_EQ(upper.y, lower.y);
    }
    const Sprite& glow = lightning.bolts[0].glow;
    EXPECT_TRUE(std::isfinite(glow.rotation));
    EXPECT_EQ(glow.scaleX, 0) << "no length on the screen";
}

// A bolt between two orbs that keeps re-forking: it waits, fades in, holds and fades out.
TEST_F(LightningTest, DrawsItsCourse)
{
    AddImages();
    DrawCourse course(shader, "Game/effects/records/lightning.draws", "Lightning", 0.05f);
    driver.course = &course;
    const Vector3 from{300, 200, 1000}, to{700, 500, 1000};
    // After the delay of 0.05 s, the default fade-in of 0.15 s and the hold of 0.1 s, the fade-out
    // begins at 0.3 s. The 120 frames allowed below are 2 s.
    lightning.Build(&from, &to, 0xFFFF7855, 0xFF7EFAFF, 0.4f, 1, 2, 0.1f, 0.05f, true);
    lightning.SetWidth(60, 60);
    lightning.SetFlareAlpha(0.6f);
    ASSERT_TRUE(driver.RunUntilIdle(lightning, 120));
    course.Check();
}

// Two fixed bolts held until stopped, tapering from their start, flickering as they hold.
TEST_F(LightningTest, DrawsItsCourseHeldUntilStopped)
{
    AddImages();
    DrawCourse course(shader, "Game/effects/records/lightningheld.draws", "Lightning", 0.05f);
    driver.course = &course;
    const Vector3 from{300, 200, 1000}, to{700, 500, 1000};
    // The hold of 0 keeps both bolts up until Stop. Width and flicker are set after Build, so that
    // it can't put the width back to its default.
    lightning.Build(&from, &to, 0xFFFF7855, 0xFF7EFAFF, 0.3f, 2, 1, 0, 0, false);
    lightning.SetWidth(80, 20);
    lightning.SetFlickerFrequency(20);
    driver.Run(lightning, 36);
    course.Note("stopped");
    lightning.Stop();
    // Six more frames after Stop put the empty screen into the course as well.
    driver.Run(lightning, 6);
    course.Check();
}

} // namespace
