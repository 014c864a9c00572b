/*
 * Checks the zone highlights: how a zone's area sets emission and particle size, which zones start
 * or stop a highlight, and how its alpha follows a delay and the input block. The fixture owns a
 * MinigameHL and a driver that updates and draws it frame by frame; tests set a zone, advance time
 * and read the highlight's own fields. The course tests at the end play one shared sequence on a
 * MinigameHL and a PuzzleHL and compare the draws with a record for each.
 */
#include "Game/effects/minigamehl.h"
#include "Game/effects/puzzlehl.h"

#include "Game/core/inputblock.h"
#include "Game/core/inputblockfixture.h"
#include "Game/core/scenebuilder.h"
#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ZoneEmissionFactor, GrowsWithTheAreaBetweenItsLimits)
{
    struct Case {
        float side;
        float emission, size;
    };
    // Both factors are linear in the area between 48 x 48 = 2304 and 240 x 240 = 57600, and flat
    // outside. Side 100 gives (10000 - 2304) / 55296 = 0.1392, hence 2 + 8 * 0.1392 = 3.1134 and
    // 0.6 + 0.4 * 0.1392 = 0.65567.
    for (const Case c : {Case{10, 2, 0.6f}, Case{48, 2, 0.6f}, Case{100, 3.1134f, 0.65567f}, Case{240, 10, 1},
                         Case{300, 10, 1}}) {
        EXPECT_NEAR(ZoneEmissionFactor(c.side * c.side), c.emission, 1e-3f) << c.side;
        EXPECT_NEAR(ZoneSizeFactor(c.side * c.side), c.size, 1e-4f) << c.side;
    }
}

class GlowZoneHLTest : public EffectFixture {
protected:
    MinigameHL highlight;
    EffectDriver driver{shader};

    void Run(float seconds, float frame = 0.01f)
    {
        // Stopping half a frame early keeps the rounding error summed up in t from adding or
        // dropping a frame: 0.2 s at 0.01 s is 20 frames.
        for (float t = 0; t < seconds - frame / 2; t += frame)
            driver.Frame({&highlight}, {}, frame);
    }
};

TEST_F(GlowZoneHLTest, AreaSetsTheFactorsAndThePrerunFillsTheZone)
{
    highlight.SetRect(FRect{100, 200, 100, 100}, 0);
    EXPECT_TRUE(highlight.IsActive());
    EXPECT_NEAR(highlight.emissionFactor, 3.1134f, 1e-3f);
    EXPECT_NEAR(highlight.sizeFactor, 0.65567f, 1e-4f);
    EXPECT_NEAR(highlight.glowShader.size.max, 0.9f * 0.65567f, 1e-4f);
    // No frame has run yet, so these particles can only come from SetRect itself.
    EXPECT_GT(highlight.emitter.GetGroupParticleCount(0), 0) << "full before its first frame";
    EXPECT_GT(highlight.emitter.GetGroupParticleCount(1), 0);

    MaskResource* mask = AddMask("zone", 60, 5, std::vector<std::uint8_t>(300, 255));
    highlight.SetImage(mask, 0, 0, 4, 0); // 240 x 20
    // The mask counts at its scaled size: 60 * 4 by 5 * 4 is 4800 square pixels, which gives about
    // 2.361.
    EXPECT_NEAR(highlight.emissionFactor, 2 + 8 * (4800.0f - 2304) / 55296, 1e-4f);
}

TEST_F(GlowZoneHLTest, ShadersDrawTheZonesPoints)
{
    // The shaders take the zone and its generator's state: their next points are the
    // zone's own.
    MaskResource* mask = AddMask("zone", 4, 3, OpaqueAt(4, 3, {{1, 0}, {3, 2}}));
    highlight.SetImage(mask, 50, 60, 2, 0);
    float x, y, z;
    highlight.zone.Generate(x, y, z);
    for (ParticleShader0* shader : {&highlight.glowShader, &highlight.starShaders[0], &highlight.starShaders[1]}) {
        EXPECT_EQ(shader->shape, PositionGenerator::shapePixels);
        // Of the mask's twelve pixels just the two opaque ones are kept as places to emit from.
        EXPECT_EQ(shader->pixels.count, 2);
        EXPECT_EQ(shader->centre.x, 50);
        EXPECT_EQ(shader->scale, 2);
    }
    for (int i = 0; i < 20; ++i) {
        highlight.zone.Generate(x, y, z);
        // A pixel maps to the position plus its mask coordinates times the scale: (1, 0) gives 50
        // + 2, 60 + 0 and (3, 2) gives 50 + 6, 60 + 4.
        EXPECT_TRUE((x == 52 && y == 60) || (x == 56 && y == 64)) << x << ", " << y;
    }
}

TEST_F(GlowZoneHLTest, ZonesWithoutPixelsLeaveItStopped)
{
    // The two masks sit on either side of the threshold: alpha 4 does not count as part of the
    // zone, while a single pixel of alpha 5 is enough to start.
    MaskResource* faint = AddMask("faint", 2, 2, {4, 4, 4, 4});
    MaskResource* lit = AddMask("lit", 2, 2, {0, 5, 0, 0});
    // Starting from a valid zone shows that the null mask stops a running highlight, not just that
    // it fails to start an idle one.
    highlight.SetRect(FRect{0, 0, 10, 10}, 0);
    highlight.SetImage(nullptr, 0, 0, 1, 0);
    EXPECT_FALSE(highlight.IsActive()) << "a null mask";
    highlight.SetImage(faint, 0, 0, 1, 0);
    EXPECT_FALSE(highlight.IsActive()) << "nothing at alpha 5";
    highlight.SetImage(lit, 0, 0, 1, 0);
    EXPECT_TRUE(highlight.IsActive());
    highlight.Stop();
    const std::int32_t particles = highlight.emitter.GetParticleCount();
    Run(1);
    EXPECT_EQ(highlight.emitter.GetParticleCount(), particles) << "kept but not updated";
    EXPECT_TRUE(driver.draws.empty());
}

TEST_F(GlowZoneHLTest, ShowsDuringItsDelayThenFadesIn)
{
    // The delay holds back the fade, not the drawing: the highlight shows at full alpha until 0.5
    // s, then drops to nothing and fades in over 0.1 s.
    highlight.SetRect(FRect{0, 0, 100, 100}, 0.5f);
    Run(0.45f);
    EXPECT_EQ(highlight.emitter.GetGroupAlpha(1), 1) << "the build leaves full alpha";
    EXPECT_FALSE(driver.draws.empty());
    Run(0.1f); // 0.05 s past the delay
    // One frame of 0.01 s moves the alpha by 0.1, so the tolerance allows for being a frame off.
    EXPECT_NEAR(highlight.emitter.GetGroupAlpha(0), 0.5f, 0.11f);
    EXPECT_EQ(highlight.state, 0);
    // Now 0.15 s past the delay, so the 0.1 s fade is over and the state has moved on.
    Run(0.1f);
    EXPECT_EQ(highlight.state, 1);
    EXPECT_EQ(highlight.emitter.GetGroupAlpha(2), 1);
}

TEST_F(GlowZoneHLTest, FadesOutWhileInputIsBlockedAndBackAfter)
{
    // With no delay, 0.2 s outlasts the fade-in, so the block meets a fully shown highlight.
    highlight.SetRect(FRect{0, 0, 100, 100}, 0);
    Run(0.2f);
    ASSERT_EQ(highlight.state, 1);
    BlockInput();
    // Fading takes 0.3 s each way: 0.15 s reaches half, and the further 0.16 s passes the end by
    // one frame so that the alpha is exactly 0 or 1.
    Run(0.15f);
    EXPECT_NEAR(highlight.emitter.GetGroupAlpha(0), 0.5f, 0.04f);
    Run(0.16f);
    EXPECT_EQ(highlight.emitter.GetGroupAlpha(1), 0);
    LiftInputBlock();
    Run(0.15f);
    EXPECT_NEAR(highlight.emitter.GetGroupAlpha(2), 0.5f, 0.04f);
    Run(0.16f);
    EXPECT_EQ(highlight.emitter.GetGroupAlpha(2), 1);
}

TEST_F(GlowZoneHLTest, MinigameAndPuzzleDifferInColourAndTiming)
{
    PuzzleHL puzzle;
    struct Case {
        GlowZoneHL* highlight;
        std::uint32_t glow, star;
        float plateau;
    };
    for (const Case c : {Case{&highlight, 0xFFCAA0FF, 0xFFCAA0FF, 0.1f}, Case{&puzzle, 0xFF4FC7A6, 0xFF60FDD2, 0.15f}}) {
        c.highlight->SetRect(FRect{0, 0, 50, 50}, 0);
        EXPECT_EQ(c.highlight->glowShader.colourA, c.glow);
        EXPECT_EQ(c.highlight->starShaders[1].colourA, c.star);
        EXPECT_FLOAT_EQ(c.highlight->glowShader.alphaCurve[1].value, c.plateau);
    }
    // Setting the zone again restarts the fade-in, which takes 0.15 s here: one frame of 0.1 s
    // reaches two thirds.
    puzzle.SetRect(FRect{0, 0, 50, 50}, 0);
    driver.Frame({&puzzle}, {}, 0.1f);
    EXPECT_NEAR(puzzle.emitter.GetGroupAlpha(0), 0.1f / 0.15f, 1e-4f);
}

TEST_F(GlowZoneHLTest, ShapeOfASceneObjectLiesAroundTheOrigin)
{
    SceneBuilder builder;
    SceneImage& image = *builder.images.Add();
    SceneObject object;
    object.imageId = 0;
    // The two scales differ so that the checks can tell them apart: the zone's scale follows
    // scaleW, while the area uses both.
    object.scaleW = 2;
    object.scaleH = 3;
    highlight.SetShape(&builder, &object, 0);
    // SetShape needs both the mask and the texture; the steps add one at a time, and it stays
    // stopped until both are there.
    EXPECT_FALSE(highlight.IsActive()) << "no texture, no mask";
    image.backgroundMask = AddMask("shape", 4, 2, std::vector<std::uint8_t>(8, 255));
    highlight.SetShape(&builder, &object, 0);
    EXPECT_FALSE(highlight.IsActive()) << "no texture";
    image.backgroundImage = AddTexture("shape_picture", 40, 20);
    highlight.SetShape(&builder, &object, 0);
    ASSERT_TRUE(highlight.IsActive());
    // The 40 x 20 picture scaled by 2 and 3 covers 80 x 60, so its top left lies at -40, -30 when
    // centred on the origin. The size comes from the texture, not from the 4 x 2 mask.
    EXPECT_EQ(highlight.zone.centre.x, -40);
    EXPECT_EQ(highlight.zone.centre.y, -30);
    EXPECT_EQ(highlight.zone.scale, 2);
    EXPECT_NEAR(highlight.emissionFactor, 2 + 8 * (80.0f * 60 - 2304) / 55296, 1e-4f);
}

// A zone's highlight shown, faded out while input is blocked and back in after; stopped,
// then set again with a delay, through which it shows before fading in afresh; and from 5 s
// after that set, when every glow it was filled with has lived its 4 s, to 7 s.
void PlayZoneCourse(GlowZoneHL& highlight, EffectDriver& driver, DrawCourse& course)
{
    // The driver keeps a pointer to the caller's course, so the course must outlive the frames run
    // here.
    driver.course = &course;
    highlight.SetRect(FRect{500, 300, 120, 80}, 0);
    // At 60 frames a second this is 0.5 s, longer than the fade-in and than the 0.3 s fades around
    // the input block, so each phase settles before the next begins.
    driver.Run(highlight, 30);
    course.Note("input blocked");
    BlockInput();
    driver.Run(highlight, 30);
    course.Note("input free");
    LiftInputBlock();
    driver.Run(highlight, 30);
    course.Note("stopped");
    highlight.Stop();
    driver.Run(highlight, 12);
    course.Note("set again with a delay of 0.3 s");
    highlight.SetRect(FRect{500, 300, 120, 80}, 0.3f);
    driver.Run(highlight, 36);
    course.PassUnseen(4.4, 0.5f);
    // The 36 frames before are 0.6 s and these 385 about 6.4 s, which ends the course at 7 s. The
    // 4.4 s passed unseen are the first part of this run.
    driver.Run(highlight, 6 * 60 + 25);
    course.Check();
}

// Adds nothing to the fixture; it gives the course test a suite name of its own.
class MinigameHLTest : public GlowZoneHLTest {};

TEST_F(MinigameHLTest, DrawsItsCourse)
{
    // The pictures are added before the zone is set, so the highlight can find them by name once
    // it runs.
    for (const char* name : {"fire7", "star4", "star11"})
        AddGrid(name, 32, 32);
    DrawCourse course(shader, "Game/effects/records/minigamehl.draws", "MinigameHL");
    PlayZoneCourse(highlight, driver, course);
}

class PuzzleHLTest : public GlowZoneHLTest {};

TEST_F(PuzzleHLTest, DrawsItsCourse)
{
    for (const char* name : {"fire7", "star4", "star11"})
        AddGrid(name, 32, 32);
    DrawCourse course(shader, "Game/effects/records/puzzlehl.draws", "PuzzleHL");
    // The fixture's own highlight is a MinigameHL, so this course needs a separate object.
    PuzzleHL puzzle;
    PlayZoneCourse(puzzle, driver, course);
}

} // namespace
