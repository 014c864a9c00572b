/*
 * Sets up one of two groups of four gears around a given origin, turns them by running frames and
 * reads back their positions, angles and draws. A setup starts the group from angle 0 at full
 * speed, so tests repeat it wherever they need a fresh start; the speed factor has to be set after
 * it.
 */
#include "Game/gameui/panelgears.h"

#include "Strevan/Common/mathutil.h"

#include "support/uitestbed.h"

#include <gtest/gtest.h>

namespace {

class PanelGearsTest : public UITestBed {
protected:
    PanelGears gears;

    PanelGearsTest() { AddTexture("ui_inventory", 1024, 1024); }

    void Run(int frames)
    {
        Frames({{[] {}, [this](float seconds) { gears.Update(seconds); }, &gears}}, frames);
    }
};

TEST_F(PanelGearsTest, EachGroupPlacesItsGearsAroundItsOrigin)
{
    struct Row {
        PanelGears::Group group;
        float originX, originY;
        float x[4], y[4];
    };
    // Expected positions are absolute. The panel's first gear, for example, lies 104 left of and
    // 88 above its origin: 1232 - 104 = 1128 and 760 - 88 = 672.
    const Row rows[] = {
        {PanelGears::Group::panel, 1232, 760, {1128, 1138, 1156, 1126}, {672, 700, 722, 726}},
        {PanelGears::Group::mirror, 48, 760, {154, 143, 125, 154}, {659, 686, 709, 718}},
    };
    for (const Row& row : rows) {
        gears.Setup(row.group, row.originX, row.originY);
        Run(1);
        ASSERT_EQ(gears.gears.count, 4);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_FLOAT_EQ(gears.gears[i].sprite.x, row.x[i]);
            EXPECT_FLOAT_EQ(gears.gears[i].sprite.y, row.y[i]);
            // Even gears show the large wheel, odd ones the small.
            EXPECT_EQ(gears.gears[i].sprite.image.frameWidth, 40);
            // Both wheels have pictures 40 wide, so only the row in the 1024-high texture tells
            // them apart.
            EXPECT_FLOAT_EQ(gears.gears[i].sprite.image.v * 1024, i % 2 == 0 ? 40.0f : 0.0f);
        }
    }
}

TEST_F(PanelGearsTest, NeighboursTurnOppositeWaysAtOneRimSpeedScaledByTheFactor)
{
    gears.Setup(PanelGears::Group::panel, 1232, 760);
    EXPECT_FLOAT_EQ(gears.gears[0].speed, pi / 2);
    // The smaller wheel turns faster by 32 / 26, about 1.93 against 1.57 radians per second, and
    // the other way.
    EXPECT_FLOAT_EQ(gears.gears[1].speed, -pi / 2 * 32 / 26);
    for (const float factor : {0.3f, 1.0f}) {
        SCOPED_TRACE(factor);
        // Brings the angles back to 0 for each factor. The 60 frames make one second, so an angle
        // then equals speed times factor: about 0.47 for the first gear at 0.3.
        gears.Setup(PanelGears::Group::panel, 1232, 760);
        gears.SetSpeedFactor(factor);
        Run(60);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(gears.gears[i].angle, gears.gears[i].speed * factor, 1e-4f);
            EXPECT_FLOAT_EQ(gears.gears[i].sprite.rotation, gears.gears[i].angle);
        }
        // Rim speed: angle x size is the same for a large and a small neighbour.
        EXPECT_NEAR(gears.gears[0].angle * 32, -gears.gears[1].angle * 26, 1e-3f);
    }
}

TEST_F(PanelGearsTest, AStoppedGroupNeitherTurnsNorDrawsAndSetUpStartsAfresh)
{
    gears.Setup(PanelGears::Group::mirror, 48, 760);
    gears.SetSpeedFactor(0.5f);
    Run(10);
    gears.Stop();
    EXPECT_FALSE(gears.IsActive());
    // Read after the stop, so that the ten updates below have a fixed value to be compared with.
    const float angle = gears.gears[0].angle;
    Run(10);
    EXPECT_FLOAT_EQ(gears.gears[0].angle, angle);
    EXPECT_TRUE(draws.empty());

    gears.Setup(PanelGears::Group::mirror, 48, 760);
    EXPECT_TRUE(gears.IsActive());
    // The factor of 0.5 set before the stop must not carry over into the new setup.
    EXPECT_FLOAT_EQ(gears.speedFactor, 1);
    EXPECT_FLOAT_EQ(gears.gears[0].angle, 0);
    Run(1);
    // One draw for each of the four gears.
    EXPECT_EQ(draws.size(), 4u);
}

// The panel's group turning at full speed, then at the third its dark journal button gives,
// stopped, and the mirror's group set up.
TEST_F(PanelGearsTest, TurningSlowingStoppingAndTheMirrorsGroupAsDrawn)
{
    DrawCourse record(shader, "Game/gameui/records/panelgears.draws", "PanelGears");
    course = &record;
    record.Note("set up beside the Guide button at 1232,760");
    gears.Setup(PanelGears::Group::panel, 1232, 760);
    // Each stretch is long enough to show its change: a second at full speed, a second slowed, 12
    // frames with nothing drawn, then half a second of the other group.
    Run(60);
    record.Note("speed factor 0.3");
    gears.SetSpeedFactor(0.3f);
    Run(60);
    record.Note("stop");
    gears.Stop();
    Run(12);
    record.Note("set up beside the mirror at 48,760");
    gears.Setup(PanelGears::Group::mirror, 48, 760);
    Run(30);
    record.Check();
}

} // namespace
