/*
 * Plays a JournalHL through an EffectDriver and reads the group alphas of its two emitters to
 * check how its glow and flames fade. Started() starts the glow and runs one update, after which
 * the highlight or hover switch is flipped and the alphas are sampled at frame counts worked out
 * from seconds. The fixture supplies the texture grids and the shader that collects the draws. The
 * last test plays a whole course, with the flames drawn through an overlay layer, and has a
 * DrawCourse check it.
 */
#include "Game/effects/journalhl.h"

#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "Game/effects/support/overlaylayer.h"

#include <gtest/gtest.h>

namespace {

// The added half rounds to the nearest frame, so a quotient of 5.9999 gives 6 where a bare cast
// would give 5. It suits times of zero and above, since the cast cuts towards zero.
std::int32_t Frames(float seconds) { return static_cast<std::int32_t>(seconds / EffectDriver::frameSeconds + 0.5f); }

class JournalHLTest : public EffectFixture {
protected:
    EffectDriver driver{shader};
    JournalHL glow;

    JournalHLTest()
    {
        AddGrid("flare4", 48, 48);
        AddGrid("star9", 16, 16);
        AddGrid("fire7", 32, 16);
    }

    float Glow() const { return glow.glowEmitter.GetGroupAlpha(1); }
    float Flames() const { return glow.flameEmitter.GetGroupAlpha(0); }

    void Started()
    {
        // Start leaves the state at 100 and the first update takes it to 0, so that frame is spent
        // here and the fades are counted from a running effect.
        glow.Start(1100, 674, 0);
        driver.Run(glow, 1);
    }
};

TEST_F(JournalHLTest, HighlightingAnIdleGlowChangesNothing)
{
    glow.SetHighlighted(true);
    EXPECT_FALSE(glow.IsHighlighted());
    EXPECT_FALSE(glow.IsActive());
    driver.Run(glow, 2);
    EXPECT_TRUE(driver.draws.empty());
}

TEST_F(JournalHLTest, NothingIsDrawnBeforeTheFirstUpdate)
{
    glow.Start(1100, 674, 0);
    EXPECT_EQ(glow.state, 100);
    EXPECT_TRUE(glow.IsActive());
    driver.Write([] {});
    // The two passes are rendered separately, because the flames have their own in RenderOverlay
    // and must stay hidden as well.
    RenderKeepingTransforms(shader, glow);
    glow.RenderOverlay();
    EXPECT_TRUE(shader.draws.empty());
    driver.Run(glow, 1);
    EXPECT_EQ(glow.state, 0);
    EXPECT_GE(glow.glowEmitter.GetGroupParticleCount(1), JournalHL::minFlares) << "ran ahead";
    EXPECT_GT(glow.flameEmitter.GetParticleCount(), 0) << "ran ahead";
}

TEST_F(JournalHLTest, TheGlowComesAndGoesInAFifthOfASecond)
{
    Started();
    EXPECT_EQ(Glow(), 0);
    glow.SetHighlighted(true);
    EXPECT_TRUE(glow.IsHighlighted());
    driver.Run(glow, Frames(0.1f));
    EXPECT_NEAR(Glow(), 0.5f, 0.01f);
    // The extra frame carries the fade past its end, so that rounding in the summed frame times
    // can't leave the alpha just short of the exact 1 compared below.
    driver.Run(glow, Frames(0.1f) + 1);
    EXPECT_EQ(Glow(), 1);
    for (const std::int32_t group : {0, 2})
        EXPECT_EQ(glow.glowEmitter.GetGroupAlpha(group), 1) << "group " << group;
    glow.SetHighlighted(false);
    driver.Run(glow, Frames(0.2f) + 1);
    EXPECT_EQ(Glow(), 0);
    EXPECT_FALSE(glow.IsHighlighted());
}

TEST_F(JournalHLTest, FlamesLightWithinAFifthOfASecondOfHoverAndGoOutInATenth)
{
    Started();
    EXPECT_EQ(Flames(), 0);
    glow.SetHover(true);
    // One frame short of the time and then two more put the end of the fade between the two
    // checks, one frame to either side.
    driver.Run(glow, Frames(0.2f) - 1);
    EXPECT_LT(Flames(), 1);
    driver.Run(glow, 2);
    EXPECT_EQ(Flames(), 1);
    glow.SetHover(false);
    driver.Run(glow, Frames(0.1f) - 1);
    EXPECT_GT(Flames(), 0);
    driver.Run(glow, 2);
    EXPECT_EQ(Flames(), 0);
}

TEST_F(JournalHLTest, KeepsItsCloudFullUntilStopped)
{
    Started();
    glow.SetHighlighted(true);
    // Ten seconds outlast a flare's life of 2.5 to 3 s several times, so the count holds only if
    // dead flares are replaced.
    for (std::int32_t second = 0; second < 10; ++second) {
        driver.Run(glow, 60);
        EXPECT_GE(glow.glowEmitter.GetGroupParticleCount(1), JournalHL::minFlares);
    }
    EXPECT_FALSE(driver.draws.empty());
    glow.Stop();
    EXPECT_FALSE(glow.IsActive());
    driver.Run(glow, 1);
    EXPECT_TRUE(driver.draws.empty());
}

// The journal button's glow as the panel runs it: lit while the journal is unread, on past
// the second life of its flares (2.5 to 3 s), the flames while the pointer is over the
// button, then both put out again; the flames alone over the dim glow, and nothing once
// stopped.
TEST_F(JournalHLTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/effects/records/journalhl.draws", "JournalHL", 0.1f);
    driver.course = &course;
    OverlayLayer flames([this] { glow.RenderOverlay(); });
    glow.Start(1100, 674, 0);
    const auto run = [&](float seconds) {
        for (std::int32_t i = 0; i < Frames(seconds); ++i)
            driver.Frame({&glow}, {&flames});
    };
    run(0.5f);
    course.Note("unread");
    glow.SetHighlighted(true);
    run(0.5f);
    // One second has been played, so the unseen 4.5 s lead to 5.5 s and the run below ends at 7.5
    // s, beyond the 5 to 6 s at which a second life ends.
    course.PassUnseen(4.5, 0.5f);
    run(6.5f);
    course.PassUnseen(0, 0.1f);
    course.Note("hover");
    glow.SetHover(true);
    run(0.5f);
    course.Note("leave and read");
    glow.SetHover(false);
    glow.SetHighlighted(false);
    run(0.5f);
    course.Note("hover with nothing unread");
    glow.SetHover(true);
    run(0.3f);
    course.Note("stopped");
    glow.Stop();
    run(0.2f);
    course.Check();
}

} // namespace
