/*
 * Starts a JournalPage and follows its quills to check how a note is written: the sound at the
 * start, the pen's path, the echoes behind it and the fade over seven seconds. The timing tests
 * advance it by its own step and sample after each one, so their tolerances are given in steps.
 * Quill 0 is read as the pen and quill 1 as the first ghost. The pen image has to be added before
 * Start, or the page stays idle. Two further tests have a DrawCourse check whole runs, one of them
 * started again and then stopped.
 */
#include "Game/effects/journalpage.h"

#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "Game/effects/support/soundlog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr float step = JournalPage::stepSeconds;
constexpr float baseX = 1100, baseY = 674;

class JournalPageTest : public EffectFixture {
protected:
    EffectDriver driver{shader};
    SoundLog sounds;
    JournalPage page;

    // The sound is there for all the tests but the pen image is not, so the test without a pen
    // shows that the silence comes from the missing image.
    JournalPageTest() { sounds.AddSound(Loader(), "sfx.journalnote", 1); }
    // The sounds go while their sound system is still there.
    ~JournalPageTest() override { Loader().UnloadAll(); }

    // The size matters: the expected anchors are pixel 232, 16 of this 256 by 64 image.
    void AddPen() { AddGrid("journalpen", 256, 64); }

    const QuillEntry& Writer() const { return page.quills[0]; }
    float PenX() const { return Writer().sprite.x; }
    float PenY() const { return Writer().sprite.y; }
};

TEST_F(JournalPageTest, WithoutThePenThereIsNoSoundAndNothingRuns)
{
    page.Start(baseX, baseY, 0);
    EXPECT_FALSE(page.IsActive());
    EXPECT_TRUE(sounds.Playing().empty());
    driver.Run(page, 2);
    EXPECT_TRUE(driver.draws.empty());
}

TEST_F(JournalPageTest, PlaysTheNoteAtOnceAndSetsUpSixteenQuills)
{
    AddPen();
    page.Start(baseX, baseY, 0.5f);
    ASSERT_EQ(sounds.Playing().size(), 1u) << "the delay does not hold the sound back";
    EXPECT_EQ(page.state, 100);
    ASSERT_EQ(page.quills.count, 16);
    EXPECT_EQ(page.quillLayers.layers.Count(), 16);
    for (std::int32_t i = 0; i < 16; ++i) {
        const Sprite& sprite = page.quills[i].sprite;
        // Depths run from 30 for the pen down to 15 for the last ghost, so no two quills share
        // one.
        EXPECT_EQ(sprite.depth, static_cast<float>(30 - i));
        EXPECT_FLOAT_EQ(sprite.anchorX, 232.0f / 256);
        EXPECT_FLOAT_EQ(sprite.anchorY, 16.0f / 64);
    }
    driver.Write([] {});
    RenderKeepingTransforms(shader, page);
    EXPECT_TRUE(shader.draws.empty()) << "nothing before the first update";
}

TEST_F(JournalPageTest, WritesAboutFiveLinesOfThirtyPixelsInSevenSeconds)
{
    AddPen();
    page.Start(baseX, baseY, 0);
    std::vector<float> flips; // seconds at which the pen turned
    float lastDirection = 1;
    float widest = 0, lowest = 0, time = 0;
    while (page.IsActive()) {
        ASSERT_LT(time, 20) << "the pen never rests";
        driver.Run(page, 1, step);
        time += step;
        // The step that ends the run is left out, so the extents and turns come from the pen while
        // it was still writing.
        if (!page.IsActive())
            break;
        widest = std::max(widest, PenX() - baseX);
        lowest = std::max(lowest, PenY() - baseY);
        // A turn is noticed after the step in which it happened, so a noted time can be late by up
        // to a step; the checks below allow two.
        if (Writer().direction != lastDirection) {
            flips.push_back(time);
            lastDirection = Writer().direction;
        }
    }
    EXPECT_NEAR(time, 7, 2 * step) << "idle after 7 s";
    ASSERT_GE(flips.size(), 2u);
    EXPECT_NEAR(flips[0], 1.25f, 2 * step) << "a line takes 1.25 s";
    EXPECT_NEAR(flips[1] - flips[0], 0.17f, 2 * step) << "the return";
    EXPECT_NEAR(widest, 30, 1);
    // The pen turns at the end of a line and again when the return is done, so eight turns are
    // four returns, and four drops of 8 pixels make the 32 checked below.
    EXPECT_EQ(flips.size(), 8u) << "four returns: five lines";
    EXPECT_NEAR(lowest, 4 * 8, 2) << "8 pixels down per line";
}

TEST_F(JournalPageTest, GhostsEchoThePenAtAThirdFadingOutInPointFifteenSeconds)
{
    AddPen();
    page.Start(baseX, baseY, 0);
    const QuillEntry& ghost = page.quills[1];
    struct Step {
        float alpha;
        float progress;
        bool sameAsPen;
    };
    std::vector<Step> steps;
    for (std::int32_t i = 0; i < 60; ++i) {
        driver.Run(page, 1, step);
        // The pen's progress is compared in the same step, since it moves on while a fading ghost
        // stays where it is.
        steps.push_back({ghost.alpha, ghost.progress, ghost.progress == Writer().progress});
    }
    const auto first = std::find_if(steps.begin(), steps.end(), [](const Step& s) { return s.alpha > 0; });
    ASSERT_NE(first, steps.end());
    // The sample at index 0 is taken after one step, hence the 1 added to the index.
    EXPECT_NEAR(static_cast<float>(first - steps.begin() + 1) * step, 0.15f, 1.5f * step) << "the first ghost's start";
    // Each echo takes the pen's pose at 0.3 and fades to 0 in 0.15 s where it is, then
    // echoes the pen again.
    std::int32_t echoes = 0;
    for (auto s = first; s != steps.end(); ++s) {
        // An exact match is meant: a new echo is set to 0.3, while the fade only gives values
        // below it.
        if (s->alpha == 0.3f) {
            ++echoes;
            EXPECT_TRUE(s->sameAsPen);
            continue;
        }
        const Step& before = *(s - 1);
        // Going from 0.3 to 0 in 0.15 s is a rate of 2 a second, so a step takes off 2 * step, and
        // the last one stops at 0.
        EXPECT_NEAR(s->alpha, std::max(before.alpha - 2 * step, 0.0f), 1e-5f);
        EXPECT_EQ(s->progress, before.progress);
    }
    EXPECT_GE(echoes, 3);
    EXPECT_LE(echoes, 4);
}

TEST_F(JournalPageTest, FadesInAndOutOverTheSevenSeconds)
{
    AddPen();
    page.Start(baseX, baseY, 0);
    struct Sample {
        float at;
        float envelope;
    };
    // 8 (0.5 - 0.5 cos(2 pi t / 7)), held at 1.
    const Sample samples[] = {{0.2f, 0.064f}, {0.8f, 0.988f}, {3.5f, 1}, {6.5f, 0.396f}};
    float time = 0;
    for (const Sample& s : samples) {
        const auto steps = static_cast<std::int32_t>((s.at - time) / step + 0.5f);
        driver.Run(page, steps, step);
        // Adds up the time really played, not the time asked for, so the rounding of one sample is
        // made good in the next.
        time += static_cast<float>(steps) * step;
        EXPECT_NEAR(page.envelope, s.envelope, 0.005f) << s.at << " s";
        EXPECT_NEAR(Writer().sprite.GetAlpha(0), s.envelope, 0.005f);
    }
    ASSERT_FALSE(driver.draws.empty());
    page.Stop();
    EXPECT_EQ(page.quillLayers.layers.Count(), 0);
}

// The note animation under the journal button: the pen writes its lines with fading
// echoes, faded in and out over its seven seconds.
TEST_F(JournalPageTest, DrawsItsCourse)
{
    AddPen();
    DrawCourse course(shader, "Game/effects/records/journalpage.draws", "JournalPage", 0.25f);
    driver.course = &course;
    page.Start(baseX, baseY, 0);
    // Seven seconds are 420 frames of a sixtieth, so 500 leaves room to finish yet still ends a
    // run that never goes idle.
    ASSERT_TRUE(driver.RunUntilIdle(page, 500));
    course.Check();
}

// A second note while the first is written starts the writing afresh, faded in again;
// the panel laid out again stops it at once.
TEST_F(JournalPageTest, DrawsItsCourseWhenStartedAgainAndStopped)
{
    AddPen();
    DrawCourse course(shader, "Game/effects/records/journalpageagain.draws", "JournalPage", 0.25f);
    driver.course = &course;
    page.Start(baseX, baseY, 0);
    // 90 frames are 1.5 s, past the first line's 1.25 s and the 0.17 s return, so the pen is on
    // its second line when the new start sends it back.
    driver.Run(page, 90);
    course.Note("another note");
    page.Start(baseX, baseY, 0);
    driver.Run(page, 90);
    course.Note("panel laid out");
    page.Stop();
    driver.Run(page, 15);
    course.Check();
}

} // namespace
