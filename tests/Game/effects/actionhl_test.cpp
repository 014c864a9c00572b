/*
 * Checks ActionHL, which throws sparkles on the points of a zone, and ActionSparkle, the single
 * star it throws. A zone setter makes a highlight active; its Update then steps a clock, negative
 * during a wait, and starts sparkles from a pool of fixed size. The highlights share static
 * counts: an active one adds itself on Update, and EndFrame turns the sum into the previous
 * frame's count, by which waits are multiplied. EndFrame must therefore come once, after all
 * updates of a frame, and the fixture resets the counts around each test.
 */
#include "Game/effects/actionhl.h"

#include "Game/core/inputblock.h"
#include "Game/core/inputblockfixture.h"
#include "Game/core/scenebuilder.h"
#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

class ActionHLTest : public EffectFixture {
protected:
    EffectDriver driver{shader};

    ActionHLTest() { ActionHL::ResetFrameCounts(); }
    ~ActionHLTest() override { ActionHL::ResetFrameCounts(); }

    // The sparkles running now, in start order.
    static std::vector<ActionSparkle*> Running(ActionHL& highlight)
    {
        // The manager lists its effects by their base type; the cast holds as long as a highlight
        // puts nothing but ActionSparkle there.
        std::vector<ActionSparkle*> running;
        for (std::int32_t i = 0; i < highlight.sparkleManager.effects.count; ++i)
            running.push_back(static_cast<ActionSparkle*>(highlight.sparkleManager.effects[i]));
        return running;
    }

    // One frame as the director runs it: every highlight's update, then EndFrame.
    void Frame(std::initializer_list<IEffect*> highlights, float seconds)
    {
        driver.Frame(highlights, {}, seconds);
        ActionHL::EndFrame();
    }
};

TEST_F(ActionHLTest, ZoneSettersThrowThreeSparklesASecondOnThePointsOfTheZone)
{
    ActionHL highlight;
    // The last argument is the wait before the first cycle, in seconds; with 0 the sparkles begin
    // at once.
    highlight.SetRect(FRect{100, 200, 30, 20}, 0);
    const float origin[2] = {5, 6};
    highlight.SetOffset(origin);
    ASSERT_TRUE(highlight.IsActive());
    EXPECT_EQ(highlight.mode, ActionHL::modeZone);
    EXPECT_EQ(highlight.sparkles.elements.count, ActionHL::poolSize);
    std::int32_t started = 0;
    for (int frame = 0; frame < 100; ++frame) {
        const std::size_t before = Running(highlight).size();
        Frame({&highlight}, 0.01f);
        const std::vector<ActionSparkle*> running = Running(highlight);
        // A start is seen as growth of the running list, and the newest sparkle is then the last
        // one.
        if (running.size() <= before)
            continue;
        ++started;
        const Vector3& at = running.back()->starShader.centre;
        // The rectangle moved by the offset (5, 6) spans 105 to 135 and 206 to 226.
        EXPECT_TRUE(at.x >= 105 && at.x <= 135 && at.y >= 206 && at.y <= 226) << at.x << ", " << at.y;
        EXPECT_NEAR(running.back()->starShader.size.min, 0.5f, 0.05f + 1e-6f);
    }
    // At three a second the third sparkle falls right at the end of the 100 frames of 0.01 s, so
    // rounding may leave it out.
    EXPECT_GE(started, 2);
    EXPECT_LE(started, 3);
}

TEST_F(ActionHLTest, ImageZoneTakesOnlyPixelsFromAlpha200WithTheTopLeftAtThePosition)
{
    // All pixels lie just under the limit except the one in column 2 of row 1.
    std::vector<std::uint8_t> alphas(12, 199);
    alphas[1 * 4 + 2] = 200;
    MaskResource* mask = AddMask("zone", 4, 3, alphas);
    MaskResource* faint = AddMask("faint", 4, 3, std::vector<std::uint8_t>(12, 199));
    ActionHL highlight;
    highlight.SetImage(faint, 0, 0, 1, 0);
    EXPECT_FALSE(highlight.IsActive()) << "nothing from alpha 200";
    highlight.SetImage(nullptr, 0, 0, 1, 0);
    EXPECT_FALSE(highlight.IsActive()) << "a null mask";
    // With scale 2 the one usable pixel lands at 300 + 2 * 2 = 304 and 100 + 1 * 2 = 102. There is
    // no other point to choose, so the sparkles must all sit there.
    highlight.SetImage(mask, 300, 100, 2, 0);
    ASSERT_TRUE(highlight.IsActive());
    Frame({&highlight}, 0.5f);
    const std::vector<ActionSparkle*> running = Running(highlight);
    ASSERT_FALSE(running.empty());
    for (const ActionSparkle* sparkle : running) {
        EXPECT_EQ(sparkle->starShader.centre.x, 304);
        EXPECT_EQ(sparkle->starShader.centre.y, 102);
    }
}

TEST_F(ActionHLTest, ShapeZoneNeedsTextureAndMaskAndSitsAtTheObject)
{
    SceneBuilder builder;
    SceneImage& image = *builder.images.Add();
    // Alpha 5 is enough for a shape, unlike the image zone's 200, and pixel 0 with alpha 0 is left
    // out. Pixel 1 at scale 3 gives x 70 + 1 * 3 = 73.
    image.backgroundMask = AddMask("shape", 2, 1, {0, 5});
    SceneObject object;
    object.imageId = 0;
    object.x = 70;
    object.y = 80;
    object.scaleW = 3;
    ActionHL highlight;
    highlight.SetShape(&builder, &object, 0);
    EXPECT_FALSE(highlight.IsActive()) << "no texture";
    // The reference still names the image in the builder, so the same object now finds both
    // texture and mask.
    image.backgroundImage = AddTexture("shape_picture", 2, 1);
    highlight.SetShape(&builder, &object, 0);
    ASSERT_TRUE(highlight.IsActive());
    Frame({&highlight}, 0.5f);
    ASSERT_FALSE(Running(highlight).empty());
    EXPECT_EQ(Running(highlight)[0]->starShader.centre.x, 73);
    EXPECT_EQ(Running(highlight)[0]->starShader.centre.y, 80);
}

TEST_F(ActionHLTest, StepsAreAHundredthOfASecondWithTheRestKept)
{
    ActionHL highlight;
    // A wait of 10 s is kept as a clock of -10 that counts up.
    highlight.SetRect(FRect{0, 0, 10, 10}, 10);
    Frame({&highlight}, 0);
    EXPECT_EQ(highlight.clock, -10) << "no step for no time";
    // Three steps of 0.01 s fit into 0.035 s, and the 0.005 s over stay in stepTime.
    Frame({&highlight}, 0.035f);
    EXPECT_NEAR(highlight.clock, -10 + 0.03f, 1e-5f);
    EXPECT_NEAR(highlight.stepTime, 0.005f, 1e-6f);
    // A frame shorter than 0.01 s sets the step to its own length. With the rest there is 0.009 s
    // to spend, enough for two steps of 0.004 s, so the clock gains 0.008 s.
    Frame({&highlight}, 0.004f);
    EXPECT_NEAR(highlight.clock, -10 + 0.038f, 1e-5f) << "two steps of the frame's own length";
}

TEST_F(ActionHLTest, IdleSparklesShareTheirWaitAmongTheHighlightsUpdated)
{
    // Ten highlights, each a sparkle after a first wait of 2 to 4 s, then one every 30 to
    // 50 s (plus the second of clock that brings the sparkle).
    std::array<ActionHL, 10> highlights;
    for (ActionHL& highlight : highlights) {
        highlight.SetRect(FRect{0, 0, 10, 10}, 0);
        highlight.StartIdleSparkle(true);
        EXPECT_EQ(highlight.mode, ActionHL::modeIdleSparkle);
        EXPECT_GE(-highlight.clock, 2);
        EXPECT_LE(-highlight.clock, 4);
    }
    std::array<std::vector<float>, 10> starts;
    const float frame = 0.05f;
    // 2400 frames of 0.05 s are 120 s, room for the latest first sparkle at 5 s and at least one
    // more up to 51.2 s later.
    for (int n = 1; n <= 2400; ++n) {
        std::array<std::size_t, 10> before;
        for (std::size_t i = 0; i < 10; ++i)
            before[i] = Running(highlights[i]).size();
        // Frame takes an initializer list, so the ten are named one by one. They must go into one
        // frame with a single EndFrame, or the count would not come to ten.
        driver.Frame({&highlights[0], &highlights[1], &highlights[2], &highlights[3], &highlights[4], &highlights[5],
                      &highlights[6], &highlights[7], &highlights[8], &highlights[9]},
                     {}, frame);
        ActionHL::EndFrame();
        for (std::size_t i = 0; i < 10; ++i)
            if (Running(highlights[i]).size() > before[i])
                starts[i].push_back(static_cast<float>(n) * frame);
    }
    for (std::size_t i = 0; i < 10; ++i) {
        ASSERT_GE(starts[i].size(), 2u) << "highlight " << i;
        // The first wait of 2 to 4 s plus the second of clock makes 3 to 5 s; a frame either way
        // allows for starts being noted at frame ends.
        EXPECT_GE(starts[i][0], 3 - frame);
        EXPECT_LE(starts[i][0], 5 + frame);
        for (std::size_t k = 1; k < starts[i].size(); ++k) {
            const float gap = starts[i][k] - starts[i][k - 1];
            // The same second on top of 30 to 50 s gives 31 to 51 s, with a little slack at the
            // upper end.
            EXPECT_GE(gap, 31 - frame) << "highlight " << i;
            EXPECT_LE(gap, 51.2f + frame) << "highlight " << i;
        }
    }
}

TEST_F(ActionHLTest, TheWaitAfterACycleIsMultipliedByThePreviousFramesCount)
{
    std::array<ActionHL, 3> highlights;
    for (ActionHL& highlight : highlights) {
        highlight.SetRect(FRect{0, 0, 10, 10}, 0);
        highlight.StartIdleSparkle(false);
    }
    // A frame of no length sets the count to three without moving any clock.
    Frame({&highlights[0], &highlights[1], &highlights[2]}, 0);
    EXPECT_EQ(ActionHL::updatedLastFrame, 3);
    EXPECT_EQ(ActionHL::updatedThisFrame, 0);
    ActionHL& highlight = highlights[0];
    // These put the highlight in a cycle with 0.005 s left, so the next step of 0.01 s ends it and
    // a new wait is drawn.
    highlight.clock = 0;
    highlight.cycleTimer = 0.005f;
    // Called directly, without EndFrame, so the previous frame's count stays three and this
    // frame's becomes one.
    highlight.Update(0.01f);
    // With three highlights counted the wait is 15 to 27 s, three times 5 to 9 s.
    EXPECT_GE(-highlight.clock, 15);
    EXPECT_LE(-highlight.clock, 27);
    EXPECT_GE(highlight.cycleTimer, 1.01f);
    EXPECT_LE(highlight.cycleTimer, 1.1f);

    highlights[1].Stop();
    // The one counted is the first highlight's update above; this call must add nothing to it.
    highlights[1].Update(0.01f);
    EXPECT_EQ(ActionHL::updatedThisFrame, 1) << "a stopped highlight is not counted";
}

TEST_F(ActionHLTest, SparklesAreDrawnOnlyBelowTheHardestDifficultyAndWhileInputIsFree)
{
    ActionHL highlight;
    highlight.SetRect(FRect{0, 0, 10, 10}, 0);
    // At three a second the first sparkle comes after a third of a second, so 0.4 s is enough to
    // have one under way.
    Frame({&highlight}, 0.4f);
    ASSERT_FALSE(Running(highlight).empty());
    Frame({&highlight}, 0.01f);
    EXPECT_FALSE(driver.draws.empty());

    BlockInput();
    Frame({&highlight}, 0.01f);
    EXPECT_TRUE(driver.draws.empty()) << "input blocked";
    // The block is lifted before the difficulty changes, so that each of the two reasons is seen
    // to hide the sparkles by itself.
    LiftInputBlock();

    GetCurrentProfile()->SetDifficulty(2);
    Frame({&highlight}, 0.01f);
    EXPECT_TRUE(driver.draws.empty()) << "the hardest difficulty";
    // Drawing resumes with no new zone set: the highlight was hidden, not ended. The profile also
    // outlasts the highlight, so the lower difficulty is put back.
    GetCurrentProfile()->SetDifficulty(1);
    Frame({&highlight}, 0.01f);
    EXPECT_FALSE(driver.draws.empty());
}

TEST_F(ActionHLTest, AFullPoolSkipsSparkles)
{
    ActionHL highlight;
    highlight.SetRect(FRect{0, 0, 10, 10}, 0);
    // 0.2 s at this rate asks for 200 sparkles, more than the pool holds, and the long cycle timer
    // keeps a wait from cutting them short.
    highlight.rate = 1000;
    highlight.cycleTimer = 100;
    Frame({&highlight}, 0.2f);
    EXPECT_EQ(highlight.sparkleManager.effects.count, ActionHL::poolSize);
    // With the pool still full, further sparkles are dropped; none is added and no running one
    // makes way.
    Frame({&highlight}, 0.2f);
    EXPECT_EQ(highlight.sparkleManager.effects.count, ActionHL::poolSize);
}

// Runs a star by itself, with no highlight, zone or shared counts.
class ActionSparkleTest : public EffectFixture {
protected:
    ActionSparkle sparkle;
    EffectDriver driver{shader};
};

TEST_F(ActionSparkleTest, OneStarLivesItsLifeAfterItsDelayAndNoFlareIsEmitted)
{
    const TextureGrid* star = AddGrid("star11", 32, 32);
    AddGrid("flare3", 16, 16);
    // A life of 2.2 s after a delay of 0.5 s ends at 2.7 s: the star is still active after 60
    // frames, or 1 s, and gone after 168 frames, or 2.8 s.
    sparkle.Start(40, 50, 0.7f, 2.2f, 0.5f);
    EXPECT_TRUE(sparkle.IsActive()) << "waiting counts";
    driver.Run(sparkle, 60);
    EXPECT_TRUE(sparkle.IsActive());
    EXPECT_EQ(sparkle.emitter.GetGroupParticleCount(ActionSparkle::flareGroup), 0);
    EXPECT_NE(sparkle.flareShader.image.texture, nullptr) << "the flare is prepared all the same";
    bool drawn = false;
    // Other draws may be in the list, so one that uses the star's texture is enough.
    for (const auto& draw : driver.draws)
        drawn = drawn || draw.texture == star->slices[0].texture;
    EXPECT_TRUE(drawn);
    driver.Run(sparkle, 108); // 2.8 s in all
    EXPECT_FALSE(sparkle.IsActive());

    sparkle.Start(0, 0, 1, 2, 0);
    // Stop ends the sparkle at once, without waiting for its life to run out.
    sparkle.Stop();
    EXPECT_FALSE(sparkle.IsActive());
}

// An act's zone just set: a cycle of three sparkles a second, the wait, the next cycle.
TEST_F(ActionHLTest, DrawsItsCourse)
{
    AddGrid("star11", 32, 32);
    AddGrid("flare3", 16, 16);
    DrawCourse course(shader, "Game/effects/records/actionhl.draws", "ActionHL", 0.25f);
    driver.course = &course;
    ActionHL highlight;
    highlight.SetRect(FRect{500, 300, 120, 80}, 0);
    // A fixed 420 frames, 7 s, because a highlight goes on with cycle after cycle and would not
    // fall idle.
    for (std::int32_t i = 0; i < 420; ++i)
        Frame({&highlight}, EffectDriver::frameSeconds);
    course.Check();
}

// Sparkles under way vanish while input is blocked and show again once it is free; at the
// hardest difficulty none is drawn.
TEST_F(ActionHLTest, DrawsItsCourseWhileInputIsBlockedAndAtTheHardestDifficulty)
{
    AddGrid("star11", 32, 32);
    AddGrid("flare3", 16, 16);
    DrawCourse course(shader, "Game/effects/records/actionhlhidden.draws", "ActionHL");
    driver.course = &course;
    ActionHL highlight;
    highlight.SetRect(FRect{500, 300, 120, 80}, 0);
    const auto run = [&](std::int32_t frames) {
        for (std::int32_t i = 0; i < frames; ++i)
            Frame({&highlight}, EffectDriver::frameSeconds);
    };
    // 0.7 s, time for sparkles to be under way before input is blocked; the stretches after it are
    // 0.3 s each.
    run(42);
    course.Note("input blocked");
    BlockInput();
    run(18);
    course.Note("input free");
    LiftInputBlock();
    run(18);
    course.Note("hardest difficulty");
    GetCurrentProfile()->SetDifficulty(2);
    run(18);
    // The profile is shared, so the difficulty must not stay at its hardest for later tests.
    GetCurrentProfile()->SetDifficulty(1);
    course.Check();
}

// One idle sparkle: it twinkles and shrinks away over its life.
TEST_F(ActionSparkleTest, DrawsItsCourse)
{
    AddGrid("star11", 32, 32);
    AddGrid("flare3", 16, 16);
    DrawCourse course(shader, "Game/effects/records/actionsparkle.draws", "ActionSparkle");
    driver.course = &course;
    sparkle.Start(540, 320, 0.72f, 2.2f, 0);
    // 180 frames are 3 s, beyond the life of 2.2 s, so running out of frames means the star did
    // not end.
    ASSERT_TRUE(driver.RunUntilIdle(sparkle, 180));
    course.Check();
}

} // namespace
