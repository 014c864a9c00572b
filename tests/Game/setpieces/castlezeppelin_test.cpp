/*
 * Checks the zeppelin's repair: a streak spiralling from the butler to the sky, smoke, and the
 * zeppelin fading in until it can be made ready. The outcome depends on when the repair flag is
 * set. Before Setup, the piece goes straight to its repaired state; after Setup, it plays the
 * five-second sequence and then sets a flag of its own. The tests examine the path's geometry, the
 * timing and the final state, and two of them check recorded draws.
 */
#include "Game/setpieces/castlezeppelin.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class CastleZeppelinTest : public SetPieceFixture {
protected:
    CastleZeppelin zeppelin;

    CastleZeppelinTest()
    {
        for (const char* image : {"cloud4", "nav.zeppelin1", "nav.zeppelin2"})
            AddTexture(image, 512, 256);
        AddGrid("nav.butler", 256, 256);
        AddGrid("nav.butlerblur", 64, 64);
        LoadWithFlags("", {"ZeppelinRepaired2", "CastleZeppelinRepaired", "CastleZeppelinReady", "ButlerRestored"});
    }

    Vector3 Point(std::int32_t i) const
    {
        Vector3 p;
        zeppelin.streakPath.GetPointPosition(&p, i);
        return p;
    }
};

TEST_F(CastleZeppelinTest, TheStreakSpiralsFromTheButlerToTheSkyInEqualSteps)
{
    zeppelin.Setup();
    const Path& path = zeppelin.streakPath;
    ASSERT_EQ(path.points.count, 512);
    EXPECT_NEAR(Point(0).x, 865, 1e-2f);
    EXPECT_NEAR(Point(0).y, 530, 1e-2f);
    // Equal steps along the turns: the chords of a turn's arcs differ only a little, where
    // steps of equal t would differ eightfold.
    float shortest = 1e9f;
    float longest = 0;
    for (std::int32_t i = 1; i < 512; ++i) {
        const Vector3 d = Point(i) - Point(i - 1);
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        shortest = std::min(shortest, length);
        longest = std::max(longest, length);
    }
    EXPECT_GT(shortest, 0.8f * longest);
    // Neighbouring points are at most this far apart, so a path running through the end must leave
    // a point within one step of it on both axes.
    const float step = longest;
    bool passesTheEnd = false;
    // Only the last 112 points are searched, so an earlier turn crossing the same spot does not
    // count.
    for (std::int32_t i = 400; i < 512; ++i)
        passesTheEnd = passesTheEnd || (std::abs(Point(i).x - 720) < step && std::abs(Point(i).y - 80) < step);
    EXPECT_TRUE(passesTheEnd) << "the turns end at (720, 80)";
}

TEST_F(CastleZeppelinTest, TheRepairEndsFiveSecondsAfterTheFlag)
{
    zeppelin.Setup();
    // The piece takes one step unrepaired, so the flag arrives as a change during play and not as
    // a condition of entry.
    Step(zeppelin);
    SetFlag(u"ZeppelinRepaired2");
    float clock = 0;
    // The 8 s limit ends the loop if the flag never comes, and the clock then fails the check for
    // 5 s.
    while (!IsFlagSet(u"CastleZeppelinRepaired") && clock < 8) {
        Step(zeppelin);
        clock += EffectDriver::frameSeconds;
    }
    EXPECT_NEAR(clock, 5, 2.5f * EffectDriver::frameSeconds);
    EXPECT_FLOAT_EQ(zeppelin.zeppelin.GetAlpha(0), 1);
    EXPECT_EQ(zeppelin.state, CastleZeppelin::stateRepaired);
    EXPECT_EQ(zeppelin.emitter.GetSourceCount(), 0);
}

TEST_F(CastleZeppelinTest, ARepairBeforeEntryShowsTheZeppelinAtOnce)
{
    SetFlag(u"ZeppelinRepaired2");
    zeppelin.Setup();
    // Checked before any step, because Setup alone must set the flag and bring the zeppelin to
    // full strength.
    EXPECT_TRUE(IsFlagSet(u"CastleZeppelinRepaired"));
    EXPECT_EQ(zeppelin.state, CastleZeppelin::stateRepaired);
    EXPECT_FLOAT_EQ(zeppelin.zeppelin.GetAlpha(0), 1);
    Step(zeppelin);
    std::uint32_t shown = 0;
    for (std::int32_t i = 0; i < zeppelin.streak.rows * zeppelin.streak.columns; ++i)
        shown |= zeppelin.streak.vertices[i].colour >> 24;
    EXPECT_EQ(shown, 0u) << "no streak";
    SetFlag(u"CastleZeppelinReady");
    Step(zeppelin);
    EXPECT_EQ(zeppelin.state, CastleZeppelin::stateReady);
}

// The restored butler dissolving into the streak, the smoke, the zeppelin fading in and
// bobbing, then made ready.
TEST_F(CastleZeppelinTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/castlezeppelin.draws", "CastleZeppelin", 0.25f);
    driver.course = &course;
    SetFlag(u"ButlerRestored");
    zeppelin.Setup();
    Step(zeppelin);
    course.Note("set ZeppelinRepaired2");
    SetFlag(u"ZeppelinRepaired2");
    // Ten seconds is twice the length of the repair, so reaching the limit means the state was
    // never entered.
    for (int i = 0; i < 10 * 60 && zeppelin.state != CastleZeppelin::stateRepaired; ++i)
        Step(zeppelin);
    ASSERT_EQ(zeppelin.state, CastleZeppelin::stateRepaired);
    Steps(zeppelin, 60);
    course.Note("set CastleZeppelinReady");
    SetFlag(u"CastleZeppelinReady");
    Steps(zeppelin, 30);
    course.Check();
}

// Entered once repaired: the zeppelin at full strength and the butler on his second frame
// from the first frame, with no streak and no smoke; then made ready, and bobbing on
// through its second bob (one every 7.7 s).
TEST_F(CastleZeppelinTest, DrawsTheRepairedZeppelinAtEntry)
{
    DrawCourse course(shader, "Game/setpieces/records/castlezeppelinentered.draws", "CastleZeppelin", 0.25f);
    driver.course = &course;
    SetFlag(u"ButlerRestored");
    SetFlag(u"ZeppelinRepaired2");
    course.Note("entered with ZeppelinRepaired2 set");
    zeppelin.Setup();
    Steps(zeppelin, 60);
    course.Note("set CastleZeppelinReady");
    SetFlag(u"CastleZeppelinReady");
    Steps(zeppelin, 30);
    course.PassUnseen(0.5, 0.5f);
    // With the 90 frames before them these 600 make 11.5 s, which passes the first bob's 7.7 s and
    // runs well into the second.
    Steps(zeppelin, 10 * 60);
    course.Check();
}

} // namespace
