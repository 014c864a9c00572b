/*
 * Exercises three effects frame by frame: a spider crawling within a circle on a plane, a
 * spiderling let down and drawn up on a thread, and the burst of particles with its sound when one
 * pops. Each fixture registers the grids its effect needs, and the tests then set up or start the
 * effect and step it through the driver's Frame. Much of the motion is random, so the tests check
 * ranges over long runs, read private-looking state such as phases and countdowns to find when
 * something new was drawn, and guard against loops that checked nothing. The course tests compare
 * the draws with stored records.
 */
#include "Game/ambient/spider.h"
#include "Game/ambient/spiderling.h"
#include "Game/ambient/spiderpop.h"

#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "Game/effects/support/soundlog.h"
#include "Strevan/Common/mathutil.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

class SpiderTest : public EffectFixture {
protected:
    Spider spider;
    EffectDriver driver{shader};

    SpiderTest() { AddGrid("spider3", 250, 100); }

    // A plane 3000 units deep facing the viewer, with the circle's centre at screen point (614,
    // 67) and a radius of 18 pixels.
    void SetupOnWall() { spider.Setup({614, 67}, {0, 0, -1}, {0, 0, 3000}, 18, 0.3f, 0.85f); }

    float Speed() const { return std::hypot(spider.velocity.x, spider.velocity.y); }
};

// The unsigned angle between two headings, from 0 to pi, whatever whole turns lie between them: 3
// and -3 differ by 6, yet the result is about 0.28. The clamp keeps rounding from pushing the
// cosine outside the range that acos accepts.
float AngleBetween(float a, float b) { return std::acos(std::clamp(std::cos(a - b), -1.0f, 1.0f)); }

TEST_F(SpiderTest, SetupMeasuresInScreenPixelsAtThePlane)
{
    SetupOnWall();
    EXPECT_TRUE(spider.IsActive());
    // Pixels per unit at that depth, about 0.213, so 18 pixels become a radius of 84.375 units and
    // the scale of 0.3 becomes 1.40625.
    const float s = 640.0f / 3000;
    EXPECT_FLOAT_EQ(spider.radius, 18 / s);
    EXPECT_FLOAT_EQ(spider.scale, 0.3f / s);
    EXPECT_FLOAT_EQ(spider.screenPoint.x, 614);
    // The position is relative to the circle's centre, and the spider starts at nine tenths of the
    // radius from it.
    EXPECT_NEAR(std::hypot(spider.position.x, spider.position.y), 0.9f * spider.radius, 1e-3f);
    driver.Frame({&spider});
    EXPECT_EQ(driver.draws.size(), 2u) << "legs and body";
}

TEST_F(SpiderTest, AtFullPaceItNeverCrawlsSlowerThanTheRimSpeed)
{
    SetupOnWall();
    std::int32_t fullPace = 0;
    for (std::int32_t i = 0; i < 3000; ++i) {
        driver.Frame({&spider}, {}, 0.02f);
        // The spider crawls in bursts, so its speed is held to the least of 12 only while the
        // cosine of the stride phase is at least 0.1; slower frames in between are allowed.
        if (std::cos(spider.gaitPhase) >= 0.1f) {
            ++fullPace;
            ASSERT_GE(Speed(), 12 - 1e-3f);
        }
    }
    // Guards against a run in which hardly any frame was at full pace and the check above was
    // skipped.
    EXPECT_GT(fullPace, 500);
}

TEST_F(SpiderTest, StrayingOutwardItTurnsBackTowardsTheCentre)
{
    SetupOnWall();
    // Repeated because the turn's target may fall anywhere within 45 degrees of the way to the
    // centre.
    for (std::int32_t attempt = 0; attempt < 20; ++attempt) {
        spider.state = 0;
        spider.timer = 0.01f;
        // On the x axis at eight tenths of the radius, so that heading 0 leads straight out and pi
        // leads to the centre.
        spider.position = {0.8f * spider.radius, 0};
        spider.heading = 0; // straight outward
        spider.turnRate = 0;
        driver.Frame({&spider}, {}, 0.001f);
        ASSERT_EQ(spider.state, 1);
        const float towardsCentre = std::atan2(0.0f, -1.0f);
        EXPECT_LE(AngleBetween(spider.turnTarget, towardsCentre), DegToRad(45) + 1e-4f);
        // State 1 is turning and state 0 crawling. The cap of 2000 frames, 10 s, ends the loop if
        // the turn does not, and the assertion after it then fails.
        for (std::int32_t i = 0; i < 2000 && spider.state == 1; ++i)
            driver.Frame({&spider}, {}, 0.005f);
        ASSERT_EQ(spider.state, 0);
        // The turn may end short of its target, once the cosine of the remaining angle reaches
        // 0.9, about 0.45 radians; 0.05 is added as a margin.
        EXPECT_LE(AngleBetween(spider.heading, spider.turnTarget), std::acos(0.9f) + 0.05f);
    }
}

// Its first stride cycle lasts 2 to 20 s, every later one 5 to 20 s.
TEST_F(SpiderTest, EachStrideCycleLastsTwoToTwentySecondsAtFirstThenFiveToTwenty)
{
    constexpr float step = 0.05f;
    for (const std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        // Seeded before the set-up, so that what the set-up draws at random follows from the seed
        // too.
        globalRng.Seed(seed);
        SetupOnWall();
        std::vector<float> cycles;
        float since = 0;
        for (float elapsed = 0; elapsed < 60; elapsed += step) {
            const float phase = spider.gaitPhase;
            driver.Frame({&spider}, {}, step);
            since += step;
            // The phase grows within a cycle and falls only when it wraps, which marks the cycle's
            // end. The cycle still under way when the minute is over is not recorded.
            if (spider.gaitPhase < phase) {
                cycles.push_back(since);
                since = 0;
            }
        }
        // Even at 20 s each, three cycles fit in the 60 s.
        ASSERT_GE(cycles.size(), 3u) << "seed " << seed;
        for (std::size_t i = 0; i < cycles.size(); ++i) {
            // An end is noticed only at a frame's end, so both bounds are widened by one step.
            EXPECT_GE(cycles[i], (i == 0 ? 2 : 5) - step) << "seed " << seed << " cycle " << i;
            EXPECT_LE(cycles[i], 20 + step) << "seed " << seed << " cycle " << i;
        }
    }
}

// A spider on the wall crawling in bursts inside its circle, through its first stride
// cycle (2.4 s), the whole second (7 s) and into the third.
TEST_F(SpiderTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/ambient/records/spider.draws", "Spider", 0.25f);
    driver.course = &course;
    SetupOnWall();
    // 12 s in frames of a sixtieth: the third cycle begins at 2.4 + 7 = 9.4 s.
    driver.Run(spider, 12 * 60);
    course.Check();
}

// A spider on the ceiling, seen from below in perspective, roaming a wider circle,
// through its first stride cycle (2.4 s), the whole second (8.6 s) and into the third.
TEST_F(SpiderTest, DrawsItsCourseOnTheCeiling)
{
    DrawCourse course(shader, "Game/ambient/records/spiderceiling.draws", "Spider", 0.25f);
    driver.course = &course;
    spider.Setup({706, 113}, {0, 1, 0}, {0, 1800, 3000}, 42, 0.3f, 0.8f);
    // Here the third cycle begins at 2.4 + 8.6 = 11 s, leaving one second of it in the course.
    driver.Run(spider, 12 * 60);
    course.Check();
}

class SpiderlingTest : public EffectFixture {
protected:
    Spiderling spiderling;
    EffectDriver driver{shader};

    SpiderlingTest()
    {
        AddGrid("spiderling", 1000, 400);
        AddGrid("spiderling_thread", 8, 256);
    }

    // Returns the time taken in whole frames, so it can exceed the move's true length by a part of
    // a frame. It returns 0 if nothing is running, and about the limit if the move does not end.
    float RunWhileRunning(float dt, float limit)
    {
        float t = 0;
        while (spiderling.IsRunning() && t < limit) {
            driver.Frame({&spiderling}, {}, dt);
            t += dt;
        }
        return t;
    }
};

TEST_F(SpiderlingTest, StartIsIgnoredWhileIdle)
{
    spiderling.Start(0, 300, 1, 0);
    EXPECT_FALSE(spiderling.IsRunning());
    spiderling.Setup({600, 0, 0}, 0.2f, 0.5f);
    // The second way of being idle: set up once, then stopped. Start must not wake it in either
    // case.
    spiderling.Stop();
    spiderling.Start(0, 300, 1, 0);
    EXPECT_FALSE(spiderling.IsRunning());
    EXPECT_FALSE(spiderling.IsActive());
}

TEST_F(SpiderlingTest, AMoveRunsItsDelayAndDurationThenHangsSwinging)
{
    spiderling.Setup({600, 0, 0}, 0.2f, 0.5f);
    spiderling.SetTarget(0.1f, 0.9f, 500, 1);
    // From length 340 to 0 in 2.4 s after a delay of 0.2 s, so 2.6 s in all; the margin below is
    // one and a half frames.
    spiderling.Start(340, 0, 2.4f, 0.2f);
    EXPECT_TRUE(spiderling.IsRunning());
    EXPECT_NEAR(RunWhileRunning(0.01f, 5), 2.6f, 0.015f);
    EXPECT_FLOAT_EQ(spiderling.length, 0);
    EXPECT_FLOAT_EQ(spiderling.body.GetAlpha(1), 0.1f) << "the near shade at 32 pixels or less";
    const float phase = spiderling.swayPhase;
    driver.Frame({&spiderling}, {}, 0.1f);
    EXPECT_GT(spiderling.swayPhase, phase) << "still swinging";
    Vector3 at;
    spiderling.GetPosition(&at);
    // With no thread let out, the swing cannot move it from its anchor.
    EXPECT_FLOAT_EQ(at.x, 600);
    EXPECT_FLOAT_EQ(at.y, 0);
}

TEST_F(SpiderlingTest, SetSpeedQuickensTheMoveButNotTheSwingOrLegs)
{
    spiderling.Setup({600, 0, 0}, 0.2f, 0.5f);
    spiderling.SetSpeed(2);
    const float phase = spiderling.swayPhase;
    driver.Frame({&spiderling}, {}, 0.1f);
    // The phase gains about 0.25 in this frame; it would gain twice that if the speed of 2 applied
    // to the swing.
    EXPECT_NEAR(spiderling.swayPhase - phase, 0.1f * 2.5132742f, 1e-5f) << "swing in real time at length 0";
    spiderling.Start(0, 340, 2.4f, 0);
    // 2.4 s at speed 2 take 1.2 s.
    EXPECT_NEAR(RunWhileRunning(0.01f, 5), 1.2f, 0.015f);
    EXPECT_FLOAT_EQ(spiderling.length, 340);
}

TEST_F(SpiderlingTest, TheShadeFollowsTheThreadLength)
{
    spiderling.Setup({600, 0, 0}, 0, 1);
    spiderling.SetTarget(0.2f, 0.6f);
    struct Case {
        float length;
        float shade;
    };
    // The shade runs in a straight line from the near value at 32 pixels to the far one at 256 and
    // is held beyond both. At 144, half way, it is 0.2 + 0.5 * 0.4 = 0.4.
    const Case cases[] = {{0, 0.2f}, {32, 0.2f}, {144, 0.4f}, {256, 0.6f}, {500, 0.6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // Equal ends with no duration or delay put the thread at this length within the next
        // frame.
        spiderling.Start(c.length, c.length, 0, 0);
        driver.Frame({&spiderling}, {}, 0.01f);
        EXPECT_NEAR(spiderling.legs.GetAlpha(1), c.shade, 1e-5f);
        Vector3 at;
        spiderling.GetPosition(&at);
        EXPECT_NEAR(at.y, c.length, 1e-3f);
        SpriteVertex bottom;
        spiderling.thread.GetVertex(1, 3, &bottom);
        // The alpha is the colour's top byte, and the thread's lower end takes the eased shade,
        // cut down to a whole number.
        EXPECT_EQ(bottom.colour >> 24, static_cast<std::uint32_t>(EaseOut(c.shade) * 255));
    }
}

// Its legs pace at 0.85 to 3 cycles a second, each pace kept for 0.3 to 3 s and then drawn
// anew, for as long as it hangs.
TEST_F(SpiderlingTest, ItsLegsChangePaceEveryThreeTenthsToThreeSeconds)
{
    spiderling.Setup({600, 0, 0}, 0.2f, 0.5f);
    std::int32_t changes = 0;
    constexpr float frame = 1.0f / 30;
    for (float t = 0; t < 60; t += frame) {
        const float next = spiderling.nextLegChange;
        driver.Frame({&spiderling}, {}, frame);
        // The countdown falls from frame to frame and rises only when a new pace is drawn. Even
        // the shortest new wait, 0.3 s, is longer than what can be left of the old one at that
        // moment, so no change is missed.
        if (spiderling.nextLegChange <= next)
            continue;
        ++changes;
        EXPECT_GE(spiderling.nextLegChange, 0.3f) << "at " << t << " s";
        EXPECT_LT(spiderling.nextLegChange, 3) << "at " << t << " s";
        EXPECT_GE(spiderling.legRate, 0.85f) << "at " << t << " s";
        EXPECT_LT(spiderling.legRate, 3) << "at " << t << " s";
    }
    // 60 s divided by the longest wait of 3 s gives 20.
    EXPECT_GE(changes, 20) << "one at least every 3 s";
}

// Let down from its anchor to 200 pixels over two seconds after a delay, then hanging and
// swinging, through two whole swings (a swing takes 3.2 s on a 200-pixel thread).
TEST_F(SpiderlingTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/ambient/records/spiderling.draws", "Spiderling");
    driver.course = &course;
    spiderling.Setup({600, 0, 0}, 0.2f, 0.5f);
    // Near shade 0.9 and far shade 0, so it fades on the way down: at 200 pixels three quarters of
    // the ramp are done and 0.225 is left.
    spiderling.SetTarget(0.9f, 0, 0, 0);
    spiderling.Start(0, 200, 2, 0.2f);
    driver.Run(spiderling, 180);
    course.PassUnseen(1, 0.25f);
    // The move is over at 2.2 s and this run ends at 9 s, so it hangs for 6.8 s, more than the 6.4
    // s of two swings.
    driver.Run(spiderling, 6 * 60);
    course.PassUnseen(0, 0.1f);
    course.Note("climb back to 0 in 1.5 s");
    // Starts from 200, the length it hangs at, so the thread does not jump.
    spiderling.Start(200, 0, 1.5f, 0);
    driver.Run(spiderling, 120);
    course.Check();
}

class SpiderPopTest : public EffectFixture {
protected:
    SoundLog sounds;
    SpiderPop pop;
    EffectDriver driver{shader};

    SpiderPopTest()
    {
        AddGrid("clouds", 1024, 512);
        AddGrid("spiderling_bits", 256, 192);
        sounds.AddSound(Loader(), "sfx.spiderlingpop", 1);
    }
    // The body runs before the members are destroyed, so the loader gives up its sounds while the
    // sound log still exists.
    ~SpiderPopTest() override { Loader().UnloadAll(); }

    // Counts the pop sounds now playing; other sounds are left out by name.
    std::int32_t Pops() const
    {
        std::int32_t n = 0;
        for (const auto& play : sounds.Playing())
            n += play.name == "sfx.spiderlingpop" ? 1 : 0;
        return n;
    }

    // A burst at (400, 300) drawn from its start until its last particle is gone.
    void PlayCourse(const char* record, float step, float strength, bool bits, float delay)
    {
        // Added for the recorded courses only; the other tests run without these three grids.
        for (const char* name : {"dust2", "lightray", "flare5"})
            AddGrid(name, 32, 32);
        DrawCourse course(shader, std::string("Game/ambient/records/") + record, "SpiderPop", step);
        driver.course = &course;
        pop.Start({400, 300, 0}, strength, bits, delay);
        // Stops at the effect's own end, or after 5 s so that a burst that does not end fails
        // below.
        for (std::int32_t frame = 0; frame < 5 * 60 && pop.IsActive(); ++frame)
            driver.Frame({&pop});
        ASSERT_FALSE(pop.IsActive()) << "over within 3 s";
        // One more frame after the end, so that the course also covers the effect once it is over.
        driver.Frame({&pop});
        course.Check();
    }
};

TEST_F(SpiderPopTest, ADelayedPopShowsNothingUntilItsTime)
{
    pop.Start({400, 300, 0}, 1, true, 0.5f);
    for (std::int32_t i = 0; i < 4; ++i) {
        driver.Frame({&pop}, {}, 0.1f);
        EXPECT_TRUE(driver.draws.empty());
    }
    EXPECT_EQ(Pops(), 0);
    // 0.4 s have passed; 0.11 s brings the sum to 0.51 s, clearly past the delay whatever the
    // rounding.
    driver.Frame({&pop}, {}, 0.11f);
    EXPECT_EQ(pop.state, 1);
    EXPECT_EQ(Pops(), 1);
    driver.Frame({&pop}, {}, 0.1f);
    EXPECT_FALSE(driver.draws.empty());
}

TEST_F(SpiderPopTest, WithoutBitsItStillEndsWhenTheLastParticleDies)
{
    pop.Start({400, 300, 0}, 0.9f, false, 0);
    driver.Frame({&pop}, {}, 0.01f);
    // Leaving out the bits hides them but does not remove them: group 1 still holds its 22
    // particles, and the effect lasts until they are gone.
    EXPECT_EQ(pop.emitter.GetGroupParticleCount(1), 22) << "flying unseen";
    float t = 0;
    while (pop.IsActive() && t < 5) {
        driver.Frame({&pop}, {}, 0.05f);
        t += 0.05f;
    }
    EXPECT_FALSE(pop.IsActive());
    // Both bounds matter: ending too early would cut off living particles, ending too late would
    // keep a finished effect active.
    EXPECT_GT(t, 1.6f);
    EXPECT_LT(t, 2.7f);
}

TEST_F(SpiderPopTest, TwoPopsCloseTogetherPlayOneSound)
{
    SpiderPop second;
    pop.Start({400, 300, 0}, 1, true, 0);
    driver.Frame({&pop}, {}, 0.01f);
    // Moves the sound log's time on, by which the gap between two pops is made.
    sounds.Step(0.1f);
    second.Start({500, 300, 0}, 1, true, 0);
    driver.Frame({&pop, &second}, {}, 0.01f);
    EXPECT_EQ(Pops(), 1);
    sounds.Step(0.1f);
    SpiderPop third;
    third.Start({600, 300, 0}, 1, true, 0);
    driver.Frame({&pop, &second, &third}, {}, 0.01f);
    // The third pop sounds 0.2 s after the first, though only 0.1 s after the silent second. So
    // the gap is shared between the separate effects and counts from the last pop that was heard.
    EXPECT_EQ(Pops(), 2);
}

// A burst with bits, from its start until its last particle is gone.
TEST_F(SpiderPopTest, DrawsItsCourse)
{
    PlayCourse("spiderpop.draws", 0.1f, 1, true, 0.2f);
}

// A shot that misses: the cloud and the sparks, the bits unseen, until the last particle
// is gone.
TEST_F(SpiderPopTest, DrawsItsCourseOnAMiss)
{
    PlayCourse("spiderpopmiss.draws", 0.25f, 0.9f, false, 0);
}

} // namespace
