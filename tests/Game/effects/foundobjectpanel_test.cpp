/*
 * Runs one panel frame by frame and reads its pulse, state, particle counts and draws. The two
 * flags of Start choose the course: a fresh animated entry blinks and starts with queued stars and
 * no slashes, a settled one skips the blinking, and one that is not animated has its slashes
 * flowing at once and no stars. State 4 is the resting state, in which the panel stays active
 * until Stop. Slashes are drawn by Render and stars by RenderOverlay, so a test of the whole
 * picture has to run both.
 */
#include "Game/effects/foundobjectpanel.h"

#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "Game/effects/support/overlaylayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class FoundObjectPanelTest : public EffectFixture {
protected:
    EffectDriver driver{shader};
    FoundObject_Panel panel;
    // The two grids are kept so that a draw can be told as a slash or a star by its texture.
    TextureGrid* slash = AddGrid("hint_slash", 32, 8);
    TextureGrid* star = AddGrid("star5", 16, 16);

    void Start(bool animate, bool settled) { panel.Start(100, 50, 80, 20, 0, animate, settled); }

    // The pulse after each of the frames.
    std::vector<float> Pulses(std::int32_t frames)
    {
        std::vector<float> pulses;
        for (std::int32_t i = 0; i < frames; ++i) {
            driver.Run(panel, 1);
            // Element i holds the pulse after i + 1 frames, which the lookups by time have to
            // allow for.
            pulses.push_back(panel.GetPulse());
        }
        return pulses;
    }

    // Group 1 alone is counted, so particles in other groups of this emitter do not pass for
    // slashes.
    std::int32_t Slashes() const { return panel.slashEmitter.GetGroupParticleCount(1); }
    std::int32_t Stars() const { return panel.starEmitter.GetParticleCount(); }
};

bool NeverRises(const std::vector<float>& values)
{
    // Looks for a neighbouring pair whose first value is less than its second. Equal neighbours
    // are allowed, so a pulse resting at 0 passes.
    return std::adjacent_find(values.begin(), values.end(), std::less<float>()) == values.end();
}

TEST_F(FoundObjectPanelTest, PulseBlinksFourTimesInTheFirstSecondThenSettlesToZero)
{
    Start(true, false);
    const std::vector<float> pulses = Pulses(static_cast<std::int32_t>(3 / EffectDriver::frameSeconds));
    struct Sample {
        float at;
        float pulse;
    };
    // 0.4 + 0.6 cos(8 pi t / 0.8): one blink every 0.2 s.
    const Sample samples[] = {{0.05f, 0.4f}, {0.1f, -0.2f}, {0.2f, 1}, {0.3f, -0.2f}, {0.5f, -0.2f}, {0.7f, -0.2f}};
    // The time is rounded to a whole frame, then 1 is taken off for the index. With frames of 1/60
    // s, 0.2 s would be frame 12, at index 11.
    for (const Sample& s : samples)
        EXPECT_NEAR(pulses[static_cast<std::size_t>(s.at / EffectDriver::frameSeconds + 0.5f) - 1], s.pulse, 0.02f) << s.at << " s";
    std::int32_t blinks = 0;
    // Counts troughs, which the formula puts at 0.1, 0.3, 0.5 and 0.7 s. The strict test on the
    // left and the loose one on the right make a trough of two equal frames count once.
    for (std::size_t i = 1; i < static_cast<std::size_t>(0.8f / EffectDriver::frameSeconds); ++i)
        blinks += pulses[i] < pulses[i - 1] && pulses[i] <= pulses[i + 1] ? 1 : 0;
    EXPECT_EQ(blinks, 4);
    const auto [low, high] = std::minmax_element(pulses.begin(), pulses.end());
    EXPECT_GE(*low, -0.2f - 1e-5f) << "the list's text alpha stays at 0.28 or more";
    EXPECT_LE(*high, 1.0f);
    // Starts just past 0.8 s, where the last blink has climbed back to 1, since an earlier start
    // would take in a rise.
    EXPECT_TRUE(NeverRises({pulses.begin() + static_cast<std::ptrdiff_t>(0.81f / EffectDriver::frameSeconds), pulses.end()}));
    EXPECT_EQ(pulses.back(), 0);
}

TEST_F(FoundObjectPanelTest, AnEntryCompletedWhileBuildingShowsSlashesInFullFlowAndNoStars)
{
    Start(false, false);
    // Without animation the panel skips the blinking and needs a single frame to reach its resting
    // state.
    EXPECT_EQ(panel.state, 3);
    driver.Run(panel, 1);
    EXPECT_EQ(panel.state, 4);
    EXPECT_GE(Slashes(), 2) << "two seconds of slashes run ahead";
    EXPECT_EQ(Stars(), 0);
    const std::vector<float> pulses = Pulses(static_cast<std::int32_t>(2 / EffectDriver::frameSeconds));
    EXPECT_TRUE(NeverRises(pulses)) << "no blinking";
    EXPECT_GT(pulses.front(), 0.95f);
    EXPECT_EQ(pulses.back(), 0);
}

TEST_F(FoundObjectPanelTest, AnimatedEntryStartsEmptyWithItsStarsQueued)
{
    // The second round restarts the same panel without a Stop, so finding 300 stars again, not
    // 600, shows that Start drops those left over.
    for (const bool settled : {false, true}) {
        SCOPED_TRACE(settled ? "settled" : "fresh");
        Start(true, settled);
        driver.Run(panel, 1);
        EXPECT_EQ(Slashes(), 0);
        EXPECT_EQ(Stars(), 300) << "waiting stars count";
        if (settled) {
            EXPECT_TRUE(NeverRises(Pulses(60))) << "a settled entry does not blink";
        }
    }
}

TEST_F(FoundObjectPanelTest, SettlesAfterItsSlashesHaveRunAndStaysUntilStopped)
{
    Start(true, false);
    // The cast cuts off any part of a frame, so this stops no later than 2.7 s, just before the
    // change that the next three frames must bring.
    driver.Run(panel, static_cast<std::int32_t>(2.7f / EffectDriver::frameSeconds));
    EXPECT_EQ(panel.state, 1);
    driver.Run(panel, 3);
    EXPECT_EQ(panel.state, 4);
    driver.Run(panel, 600);
    EXPECT_TRUE(panel.IsActive());
    EXPECT_GT(Slashes(), 0) << "the slashes keep gliding";
    panel.SetPosition(400, 300);
    EXPECT_FLOAT_EQ(panel.entryX, 400);
    panel.Stop();
    EXPECT_FALSE(panel.IsActive());
    driver.Run(panel, 1);
    EXPECT_TRUE(driver.draws.empty());
}

TEST_F(FoundObjectPanelTest, SlashesDrawThroughRenderAndStarsThroughTheOverlay)
{
    Start(true, false);
    driver.Run(panel, 60);
    // The carrier has no picture of its own.
    std::size_t slashes = 0;
    for (const auto& draw : driver.draws) {
        // The carrier's draw is passed over here, so the count below is of slashes alone.
        if (!draw.texture)
            continue;
        EXPECT_EQ(draw.texture, slash->slices[0].texture);
        ++slashes;
    }
    EXPECT_GT(slashes, 0u);
    // Every draw checked below must be a star's, so the slashes of the last frame have to be out
    // of the shader's list before the overlay is drawn by hand.
    shader.Flush();
    driver.Write([] {});
    panel.RenderOverlay();
    ASSERT_FALSE(shader.draws.empty());
    for (const auto& draw : shader.draws)
        EXPECT_EQ(draw.texture, star->slices[0].texture);
}

// A freshly completed entry: its slashes glide, its stars sparkle above the list, until
// it has settled and the last stars are out.
TEST_F(FoundObjectPanelTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/effects/records/foundobjectpanel.draws", "FoundObject_Panel", 0.25f);
    driver.course = &course;
    // Frame takes the stars as a layer apart from the panel, so the course holds the draws of
    // both.
    OverlayLayer stars([this] { panel.RenderOverlay(); });
    Start(true, false);
    for (std::int32_t i = 0; i < 360; ++i)
        driver.Frame({&panel}, {&stars});
    EXPECT_EQ(panel.state, 4);
    course.Check();
}

// An entry complete as the list is built: slashes in full flow from the first frame, no
// stars; then the entry is no longer complete and the panel stops drawing.
TEST_F(FoundObjectPanelTest, DrawsItsCourseWhenSettled)
{
    DrawCourse course(shader, "Game/effects/records/foundobjectpanelsettled.draws", "FoundObject_Panel", 0.25f);
    driver.course = &course;
    OverlayLayer stars([this] { panel.RenderOverlay(); });
    Start(false, true);
    for (std::int32_t i = 0; i < 90; ++i)
        driver.Frame({&panel}, {&stars});
    // Marks the place in the course, so that the frames after Stop can be told from those before
    // it.
    course.Note("stopped");
    panel.Stop();
    for (std::int32_t i = 0; i < 30; ++i)
        driver.Frame({&panel}, {&stars});
    // Comes after the last frame, so that the 30 frames following Stop are compared too.
    course.Check();
}

} // namespace
