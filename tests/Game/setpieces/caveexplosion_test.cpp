/*
 * Plays the cave's rocket piece frame by frame and checks its states, particle counts and flags.
 * Two flags steer it: RocketLaunched begins the flight when it is set after Setup, but gives the
 * burst at once when Setup already finds it set, and CaveWallOpen, which the piece sets itself
 * shortly after the burst, leaves a later Setup idle. Flag changes must therefore be placed with
 * care around Setup. The last three tests record the drawing for comparison with stored courses.
 */
#include "Game/setpieces/caveexplosion.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

class CaveExplosionTest : public SetPieceFixture {
protected:
    CaveExplosion cave;

    CaveExplosionTest()
    {
        for (const char* image : {"rocketsmoke0", "rocketsmoke1", "nav.rocket", "nav.flash", "nav.explosionmask"})
            AddTexture(image, 64, 64);
        AddGrid("clouds", 1024, 512);
        AddGrid("nav.iceshards", 128, 64);
        LoadWithFlags("", {"RocketLaunched", "CaveWallOpen"});
    }

    // The phases feed separate groups, so these counts show which phase has run: smoke comes from
    // the flight, while clouds, dark clouds and shards come from the burst.
    std::int32_t Count(std::int32_t group) const { return cave.emitter.GetGroupParticleCount(group); }
};

TEST_F(CaveExplosionTest, AnOpenWallShowsNothing)
{
    SetFlag(u"RocketLaunched");
    // The open wall outweighs the launch: with RocketLaunched alone, Setup would go straight to
    // the explosion.
    SetFlag(u"CaveWallOpen");
    cave.Setup();
    EXPECT_FALSE(cave.IsActive());
}

TEST_F(CaveExplosionTest, ARocketLaunchedBeforeEntryBurstsAtOnce)
{
    const struct {
        bool low;
        std::int32_t clouds, shards;
    } cases[] = {{false, 20, 30}, {true, 10, 15}};
    // One step per case is too short for the wall to open, which takes about 0.3 s after the
    // burst. CaveWallOpen is thus still clear at the second Setup, and that case bursts too
    // instead of staying idle.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.low ? "low detail" : "full detail");
        SetLowDetail(c.low);
        SetFlag(u"RocketLaunched");
        cave.Setup();
        EXPECT_EQ(cave.state, CaveExplosion::stateExplosion);
        Step(cave);
        EXPECT_EQ(Count(CaveExplosion::cloudGroup), c.clouds);
        EXPECT_EQ(Count(CaveExplosion::darkGroup), c.clouds);
        EXPECT_EQ(Count(CaveExplosion::shardGroup), c.shards);
        EXPECT_EQ(Count(CaveExplosion::smokeGroup), 0) << "no flight";
    }
}

TEST_F(CaveExplosionTest, TheRocketReachesTheWallInThreeSecondsAndOpensItJustAfter)
{
    cave.Setup();
    Step(cave);
    // The flag has to come after Setup. Set before it, the piece would skip the flight and burst
    // at once.
    SetFlag(u"RocketLaunched");
    Step(cave);
    ASSERT_EQ(cave.state, CaveExplosion::stateFlight);
    float clock = 0;
    // The first cloud marks the burst. The 5 s limit lets a burst that does not come fail the
    // check below instead of looping for ever.
    while (Count(CaveExplosion::cloudGroup) == 0 && clock < 5) {
        Step(cave);
        clock += EffectDriver::frameSeconds;
    }
    EXPECT_NEAR(clock, 3, 2.5f * EffectDriver::frameSeconds) << "3 s of flight and the steps between the phases";
    clock = 0;
    while (!IsFlagSet(u"CaveWallOpen") && clock < 2) {
        Step(cave);
        clock += EffectDriver::frameSeconds;
    }
    EXPECT_NEAR(clock, 0.3f, 1.5f * EffectDriver::frameSeconds);
    // The clock runs on from the opening of the wall, so the particles have a little under 10 s to
    // die out.
    while (cave.IsActive() && clock < 10) {
        Step(cave);
        clock += EffectDriver::frameSeconds;
    }
    EXPECT_FALSE(cave.IsActive()) << "stops once the particles are gone";
}

TEST_F(CaveExplosionTest, TheTrailDoesNotDependOnTheFrameRate)
{
    constexpr float flown = 1.8f; // 0.6 of the flight; no puff has died yet
    for (bool low : {false, true}) {
        SCOPED_TRACE(low ? "low detail" : "full detail");
        SetLowDetail(low);
        std::int32_t smoke[2] = {};
        const float frames[2] = {1.0f / 30, 1.0f / 120};
        for (int i = 0; i < 2; ++i) {
            // Clearing the flag before Setup gives the second frame rate a flight of its own. Left
            // set from the first pass, it would make Setup burst at once and no smoke would be
            // counted.
            SetFlag(u"RocketLaunched", false);
            cave.Setup();
            Step(cave, frames[i]);
            SetFlag(u"RocketLaunched");
            Step(cave, frames[i]);
            // The small margin keeps rounding in the summed clock from adding a step: 1.8 s is 54
            // frames at 1/30 s and 216 at 1/120 s.
            for (float clock = 0; clock < flown - 1e-4f; clock += frames[i])
                Step(cave, frames[i]);
            smoke[i] = Count(CaveExplosion::smokeGroup);
        }
        EXPECT_LE(std::abs(smoke[0] - smoke[1]), 1);
        // One puff per 1400 world units of path, 2000 under low detail.
        EXPECT_NEAR(static_cast<float>(smoke[0]), 0.6f * cave.flight.GetLength() / (low ? 2000 : 1400), 1.01f);
    }
}

// The rocket's flight into the cave, the wall bursting and the cloud settling.
TEST_F(CaveExplosionTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/caveexplosion.draws", "CaveExplosion", 0.5f);
    driver.course = &course;
    cave.Setup();
    Step(cave);
    course.Note("set RocketLaunched");
    SetFlag(u"RocketLaunched");
    for (int i = 0; i < 10 * 60 && cave.state != CaveExplosion::stateAfter; ++i)
        Step(cave);
    ASSERT_EQ(cave.state, CaveExplosion::stateAfter);
    // Waiting for either condition ends the record as soon as nothing is left to draw, even if the
    // piece still counts as active.
    for (int i = 0; i < 20 * 60 && cave.IsActive() && cave.emitter.GetParticleCount() > 0; ++i)
        Step(cave);
    course.Check();
}

// The flight and the burst under the low-detail option: sparser, shorter-lived trails and
// half the clouds in each burst.
TEST_F(CaveExplosionTest, DrawsTheFlightAndBurstInLowDetail)
{
    DrawCourse course(shader, "Game/setpieces/records/caveexplosionlow.draws", "CaveExplosion", 0.5f);
    driver.course = &course;
    SetLowDetail(true);
    course.Note("low detail");
    cave.Setup();
    Step(cave);
    course.Note("set RocketLaunched");
    SetFlag(u"RocketLaunched");
    Steps(cave, 5 * 60);
    course.Check();
}

// A right press half-way through the flight sets the piece up again: the rocket is gone and
// the wall bursts at once. Once the wall is open a further press shows nothing.
TEST_F(CaveExplosionTest, DrawsAReplayMidFlight)
{
    DrawCourse course(shader, "Game/setpieces/records/caveexplosionreplay.draws", "CaveExplosion", 0.5f);
    driver.course = &course;
    cave.Setup();
    course.Note("set RocketLaunched");
    SetFlag(u"RocketLaunched");
    Steps(cave, 90);
    ASSERT_EQ(cave.state, CaveExplosion::stateFlight);
    course.Note("right press: set up again");
    // RocketLaunched is still set and the wall still shut, so this Setup takes the path of a
    // launch before entry.
    cave.Setup();
    StepUntilIdle(cave, 20 * 60);
    ASSERT_TRUE(IsFlagSet(u"CaveWallOpen"));
    course.Note("right press with the wall open");
    cave.Setup();
    Steps(cave, 40);
    course.Check();
}

} // namespace
