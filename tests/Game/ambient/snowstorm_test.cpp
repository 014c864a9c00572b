#include "Game/ambient/snowstorm.h"

#include "Game/effects/support/drawnpoint.h"
#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "support/displaycanvas.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

namespace {

class SnowStormTest : public EffectFixture {
protected:
    SnowStorm storm;
    EffectDriver driver{shader};

    SnowStormTest() { AddGrid("snow", 32, 32); }
};

TEST_F(SnowStormTest, ThePathChoosesThePatternAndSetupPrewarms)
{
    struct Case {
        const char16_t* path;
        std::int32_t mode;
        float rate;
    };
    const Case cases[] = {
        {u"game/nav/cave", 1, 4},     {u"Game/Nav/Cave", 1, 4},       {u"game/nav/cliff", 2, 15},
        {u"game/nav/coldpass", 0, 8}, {u"game/nav/caveentrance", 0, 8}, {u"", 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path)));
        storm.Setup(c.path);
        EXPECT_TRUE(storm.IsActive());
        EXPECT_EQ(storm.mode, c.mode);
        EXPECT_FLOAT_EQ(storm.rate, c.rate);
        ASSERT_FALSE(storm.flakes.IsEmpty());
        bool lived = false; // the pre-warm runs until a flake has lived its life
        for (std::int32_t i = storm.flakes.head; i != -1; i = storm.flakes.node(i).next)
            lived = lived || storm.flakes[i].age >= storm.flakes[i].life;
        EXPECT_TRUE(lived);
        driver.Frame({&storm});
        EXPECT_GT(storm.drawnCount, 5);
        EXPECT_EQ(static_cast<std::int32_t>(driver.draws.size()), storm.drawnCount);
    }
}

TEST_F(SnowStormTest, AFlakeNotYetBornIsNeitherMovedNorDrawn)
{
    storm.Setup(u"game/nav/coldpass");
    storm.flakes.Clear();
    storm.rate = 0;
    storm.SpawnFlake();
    StormFlake& flake = storm.flakes[storm.flakes.head];
    flake.age = -0.5f;
    flake.life = 10;
    const Vector3 start = flake.position;
    driver.Frame({&storm}, {}, 0.1f);
    EXPECT_FLOAT_EQ(flake.age, -0.4f);
    EXPECT_EQ(flake.position.x, start.x);
    EXPECT_EQ(flake.position.z, start.z);
    EXPECT_EQ(storm.drawnCount, 0);
    EXPECT_TRUE(driver.draws.empty());

    driver.Frame({&storm}, {}, 0.5f);
    EXPECT_EQ(storm.drawnCount, 1);
    EXPECT_NE(flake.position.z, start.z);
    EXPECT_FLOAT_EQ(storm.flakeSprite.rotationX, flake.tilt);
}

TEST_F(SnowStormTest, FlakesEndWithTheirLifeAndStopEmptiesTheStorm)
{
    storm.Setup(u"game/nav/cave");
    storm.rate = 0;
    const std::int32_t before = storm.flakes.Count();
    driver.Frame({&storm}, {}, 0.5f);
    EXPECT_LT(storm.flakes.Count(), before) << "the oldest reached their life";
    storm.Stop();
    EXPECT_FALSE(storm.IsActive());
    EXPECT_TRUE(storm.flakes.IsEmpty());
    driver.Frame({&storm});
    EXPECT_TRUE(driver.draws.empty());
}

// A flake is drawn where the camera's projection puts the flake brought into its space,
// under the frame's own view, with or without a camera given.
TEST_F(SnowStormTest, AFlakeLandsWhereItsCameraProjectsIt)
{
    SetFrameTransforms(shader);
    Camera moved;
    moved.Reset(1280, 768, 500);
    moved.view.RotateAboutY(0.1f);
    moved.view.m41 = 100;
    moved.view.m42 = -40;
    for (const bool given : {false, true}) {
        SCOPED_TRACE(given);
        storm.Setup(u"game/nav/coldpass");
        storm.flakes.Clear();
        storm.rate = 0;
        storm.SpawnFlake();
        StormFlake& flake = storm.flakes[storm.flakes.head];
        flake.age = 0;
        flake.life = 10;
        flake.swayAmplitude = 0;
        flake.velocity = {};
        flake.position = {-900, 350, 3000};
        if (given)
            storm.SetTransform(moved);
        driver.Frame({&storm}, {}, 0.1f);
        Vector3 expected = flake.position;
        storm.camera.view.InverseTransformPoint(expected);
        storm.camera.ProjectToScreen(expected);
        // Drawn again to read the draw that the frame flushed.
        RenderKeepingTransforms(shader, storm);
        const Vector3 drawn = DrawnPoint(shader, sharedVertexKey, storm.flakeSprite, 0);
        EXPECT_NEAR(drawn.x, expected.x, 0.05f);
        EXPECT_NEAR(drawn.y, expected.y, 0.05f);
        EXPECT_FLOAT_EQ(storm.camera.focalLength, given ? 500 : 800);
        shader.Flush();
    }
}

// The cold pass's streaks pouring from a distant point towards the viewer, until those of
// the pre-warm (living up to 12.7 s) have given way to later ones.
TEST_F(SnowStormTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/ambient/records/snowstorm.draws", "SnowStorm", 0.25f);
    driver.course = &course;
    storm.Setup(u"game/nav/coldpass");
    driver.Run(storm, 120);
    course.PassUnseen(11, 1);
    driver.Run(storm, 13 * 60);
    course.Check();
}

// The cliff's snow blown up its face towards the viewer, and the cave's few flakes, each
// until those of the pre-warm (living 3 to 5 s at the cliff, 4 to 6 s in the cave) have
// given way to later ones.
TEST_F(SnowStormTest, DrawsItsCourseAtTheCliffAndInTheCave)
{
    DrawCourse course(shader, "Game/ambient/records/snowstormcliffcave.draws", "SnowStorm", 0.25f);
    driver.course = &course;
    course.Note("the cliff");
    storm.Setup(u"game/nav/cliff");
    driver.Run(storm, 60);
    course.PassUnseen(4.5, 0.5f);
    driver.Run(storm, 6 * 60);
    course.PassUnseen(0, 0.25f);
    course.Note("the cave");
    storm.Setup(u"game/nav/cave");
    driver.Run(storm, 60);
    course.PassUnseen(5.5, 0.5f);
    driver.Run(storm, 7 * 60);
    course.Check();
}

} // namespace
