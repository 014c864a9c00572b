/*
 * Steps a portal by hand through opening, rest and closing and checks what it exposes after each
 * stretch: state, opening and width amounts, ribbon vertices, sounds and draws. The tests call
 * Setup before Open, Close or Step, since Setup takes the rest strength and draws the random
 * numbers of the records. The fixture is built anew for each test, so of the objects used here
 * only globalRng is global, and the test that depends on its numbers seeds it first.
 */
#include "Game/battles/portal.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "support/drawnpictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class PortalTest : public SetPieceFixture {
protected:
    Portal portal;

    PortalTest()
    {
        AddGrid("null", 64, 64);
        AddGrid("flare7", 64, 64);
        AddSound("sfx.portal", 2);
        LoadWithFlags("", {});
    }

    int PortalSounds() const
    {
        int plays = 0;
        // The comparison adds 1 for a match and 0 otherwise, so sounds under other names leave the
        // count alone.
        for (const SoundLog::Play& play : sound.Playing())
            plays += play.name == "sfx.portal";
        return plays;
    }

    // Frames until the state changes from the one it is in; false after 5 s.
    bool StepUntilStateChanges()
    {
        const std::int32_t from = portal.state;
        // The bound turns a portal stuck in its state into a failed assertion at the caller
        // instead of an endless loop.
        for (int i = 0; i < 300; ++i) {
            Step(portal);
            if (portal.state != from)
                return true;
        }
        return false;
    }
};

TEST_F(PortalTest, TheBounceCurvesSettleAtOneOpeningAndAtTheirRestClosing)
{
    // One portal goes through both passes, so the second also checks that Setup readies a portal
    // that has already closed to idle.
    for (bool fully : {true, false}) {
        SCOPED_TRACE(fully);
        portal.Setup(fully);
        portal.Open(true);
        ASSERT_TRUE(StepUntilStateChanges());
        ASSERT_EQ(portal.state, Portal::stateOpen);
        EXPECT_NEAR(portal.openAmount, 1, 1e-5f) << "full strength first, whatever the rest";
        EXPECT_NEAR(portal.widthAmount, 1, 1e-5f);
        // Two seconds at rest: with fully false the amounts glide from 1 down to 0.4 and 0.6, with
        // fully true they stay at 1.
        for (int i = 0; i < 120; ++i)
            Step(portal);
        EXPECT_NEAR(portal.openAmount, fully ? 1 : 0.4f, 1e-4f);
        EXPECT_NEAR(portal.widthAmount, fully ? 1 : 0.6f, 1e-4f);

        portal.Close();
        ASSERT_TRUE(StepUntilStateChanges());
        EXPECT_EQ(portal.state, Portal::stateIdle);
        // The closing ends with the opening still at 0.3; it is the width that goes to 0.
        EXPECT_NEAR(portal.openAmount, 0.3f, 1e-5f);
        EXPECT_NEAR(portal.widthAmount, 0, 1e-5f);
    }
}

TEST_F(PortalTest, OpensOnceWithOneSound)
{
    portal.Setup(true);
    portal.Open(true);
    // The repeat comes before any frame has run, so the sound must be held to one by Open itself
    // or by the step that follows.
    portal.Open(true);
    Step(portal);
    EXPECT_EQ(PortalSounds(), 1);
    for (int i = 0; i < 10; ++i)
        Step(portal);
    portal.Open(true);
    // Open(false) jumps an idle portal straight to its rest, so here it would show as stateOpen if
    // it were not ignored during the opening.
    portal.Open(false);
    EXPECT_EQ(portal.state, Portal::stateOpening) << "mid-opening";
    Step(portal);
    EXPECT_EQ(PortalSounds(), 1);
}

TEST_F(PortalTest, OpeningWithoutAnimationRestsAtOnceAndSilently)
{
    struct Case {
        bool fully;
        float open, width;
    };
    for (const Case& c : {Case{true, 1, 1}, Case{false, 0.4f, 0.6f}}) {
        SCOPED_TRACE(c.fully);
        portal.Setup(c.fully);
        portal.Open(false);
        EXPECT_EQ(portal.state, Portal::stateOpen);
        // Compared exactly, unlike the curve's results above: the rest values are in place without
        // a frame having run, and the step below must leave them as they are.
        EXPECT_EQ(portal.openAmount, c.open);
        EXPECT_EQ(portal.widthAmount, c.width);
        Step(portal);
        EXPECT_EQ(portal.openAmount, c.open);
        EXPECT_EQ(PortalSounds(), 0);
    }
}

TEST_F(PortalTest, AnUpdateBeforeOpenOpensSilently)
{
    portal.Setup(false);
    // A step without Open starts the opening by itself. The later Open(true) then finds the portal
    // already opening, so the sound count is still 0 when it is fully open.
    Step(portal);
    EXPECT_EQ(portal.state, Portal::stateOpening);
    portal.Open(true);
    EXPECT_EQ(portal.state, Portal::stateOpening);
    ASSERT_TRUE(StepUntilStateChanges());
    EXPECT_EQ(portal.state, Portal::stateOpen);
    EXPECT_EQ(PortalSounds(), 0);
}

TEST_F(PortalTest, ClosingANeverOpenedPortalEndsAfterOneSecond)
{
    portal.Setup(true);
    portal.Close();
    EXPECT_EQ(portal.state, Portal::stateClosing);
    Step(portal, 0.5f);
    EXPECT_GT(portal.openAmount, 0.3f);
    // 0.5 + 0.45 = 0.95 s leaves the portal active; the last 0.05 s makes up the full second and
    // ends it.
    Step(portal, 0.45f);
    EXPECT_TRUE(portal.IsActive());
    Step(portal, 0.05f);
    EXPECT_FALSE(portal.IsActive());
    portal.Close();
    portal.Open(false);
    EXPECT_FALSE(portal.IsActive()) << "an idle portal takes neither";
}

TEST_F(PortalTest, ZeroGrowthCollapsesTheBandsWithoutFailing)
{
    portal.Setup(true);
    Step(portal);
    // The case rests on this: the first frame is at the very start of the curve, so lengths scaled
    // by the growth are 0. Dividing by such a length would leave a NaN or an infinity in the
    // vertices checked below.
    ASSERT_EQ(portal.openAmount, 0);
    for (std::int32_t k = 0; k < portal.items.count; ++k) {
        PortalItem& item = portal.items[k];
        ASSERT_EQ(item.growth, 0);
        ASSERT_EQ(item.ribbon.rows, PortalItem::pointCount);
        for (std::int32_t i = 0; i < item.ribbon.rows * item.ribbon.columns; ++i) {
            const RibbonVertex& v = item.ribbon.vertices[i];
            for (float value : {v.x, v.y, v.z, v.u, v.v})
                ASSERT_TRUE(std::isfinite(value)) << "band " << k << " vertex " << i;
        }
        for (std::int32_t i = 0; i < item.flareCount; ++i) {
            item.flare.SelectInstance(i);
            ASSERT_TRUE(std::isfinite(item.flare.scaleX) && std::isfinite(item.flare.rotation));
        }
    }
}

TEST_F(PortalTest, RandomizeDrawsItsElevenNumbersInOrder)
{
    // Seeded right before Setup, which does the drawing; a number taken in between would shift the
    // whole sequence against the twin's.
    globalRng.Seed(1234);
    portal.Setup(true);
    RNGTwister twin;
    twin.Seed(1234);
    float r[11];
    for (float& value : r)
        value = twin.NextFloat();
    const PortalItem& first = portal.items[0];
    // The sideways offsets are centred on 0: a number of 0.75 gives (1.5 - 1) * 1000 = 500 here,
    // and 0.5 gives 0.
    EXPECT_FLOAT_EQ(first.offset.z, (2 * r[0] - 1) * 1000);
    EXPECT_FLOAT_EQ(first.offset.y, (4 * r[1] - 2) * 1000);
    EXPECT_FLOAT_EQ(first.offset.x, (3 * r[2] - 1.5f) * 1000);
    EXPECT_FLOAT_EQ(first.tilt, 0.08f * pi * r[3]);
    EXPECT_FLOAT_EQ(first.azimuth, 2 * pi * r[4]);
    // From 0.25 pi to 0.45 pi a second, which is a full breath every 8 down to 4.4 s.
    EXPECT_FLOAT_EQ(first.breathRate, (0.25f + 0.2f * r[5]) * pi);
    EXPECT_FLOAT_EQ(first.breathPhase, 2 * pi * r[6]);
    EXPECT_FLOAT_EQ(first.length, 40000 + 10000 * r[7]);
    EXPECT_FLOAT_EQ(first.width, 800 + 300 * r[8]);
    // From 0.15 pi to 0.2 pi a second, a turn every 13.3 down to 10 s; the course test below sets
    // its length by the slowest.
    EXPECT_FLOAT_EQ(first.spinRate, (0.15f + 0.05f * r[9]) * pi);
    EXPECT_FLOAT_EQ(first.spinPhase, 2 * pi * r[10]);
    EXPECT_EQ(first.ends, 0xFFE4E55Bu);
    EXPECT_EQ(first.middle, 0xFF81DA20u);
    EXPECT_EQ(first.points.count, 9);
    EXPECT_EQ(portal.items.count, 14);
    // The twin's twelfth number must be the second record's first, so a record that drew one more
    // or one fewer than eleven fails here.
    EXPECT_EQ(portal.items[1].offset.z, (2 * twin.NextFloat() - 1) * 1000) << "the next record draws on";
}

TEST_F(PortalTest, AStreakStartingBehindTheCameraIsNotDrawn)
{
    // The turned camera comes in the last pass, so no later pass depends on Setup putting the view
    // back.
    for (bool behind : {false, true}) {
        SCOPED_TRACE(behind);
        portal.Setup(true);
        portal.Open(false);
        if (behind)
            portal.camera.view.RotateAboutY(pi); // looking away from the portal
        Step(portal);
        EXPECT_EQ(portal.items[0].flareCount, behind ? 0 : PortalItem::pointCount);
    }
}

// Every streak lies under every band, and the first record's band is drawn last.
TEST_F(PortalTest, DrawsAllStreaksUnderTheBandsAndTheFirstBandOnTop)
{
    portal.Setup(true);
    portal.Open(false);
    Step(portal);
    EXPECT_EQ(DrawnPictures(driver.draws), (std::vector<std::string>{"flare7", "null"}));
    ASSERT_FALSE(driver.draws.empty());
    // The band of the last draw: the record whose vertices start nearest below it.
    const std::int32_t last = driver.draws.back().firstVertex;
    // Looks for the greatest start not above the last draw's: with starts 0, 100 and 200 and a
    // last vertex of 150, the record at 100 owns it. If none fits, -1 remains and the check fails.
    std::int32_t owner = -1;
    for (std::int32_t i = 0; i < portal.items.count; ++i) {
        const std::int32_t start = portal.items[i].ribbon.firstVertex;
        if (start <= last && (owner < 0 || start > portal.items[owner].ribbon.firstVertex))
            owner = i;
    }
    EXPECT_EQ(owner, 0);
}

// Half strength: the bounce of the opening, the glide to its rest, open on into the second
// turn of its slowest streak (they spin once every 10 to 13.3 s and breathe once every 4.4
// to 8 s, the vortex swaying once every 10 s), then the collapse.
TEST_F(PortalTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/battles/records/portal.draws", "Portal", 0.25f);
    // The driver holds a pointer to a local, so the course must live until the last Step.
    driver.course = &course;
    portal.Setup(false);
    portal.Open(true);
    for (int i = 0; i < 120; ++i)
        Step(portal);
    course.PassUnseen(11, 0.5f);
    // With the 2 s before, this makes 15 s, past the 13.3 s that the slowest streak needs for one
    // turn.
    Steps(portal, 13 * 60);
    course.PassUnseen(0, 0.25f);
    course.Note("close");
    portal.Close();
    for (int i = 0; i < 120 && portal.IsActive(); ++i)
        Step(portal);
    ASSERT_FALSE(portal.IsActive());
    // One frame after the end, so that the record also covers what an idle portal draws.
    Step(portal);
    course.Check();
}

} // namespace
