/*
 * Plays the pop of a found object against small made-up images and checks its fades, spring,
 * particles and draws. A test adds an image to the builder, starts the pop for the object that
 * refers to it, and has the driver step frames until the pop's clock reaches a chosen time; the
 * checks then read the pop's fields directly. In the emitter, index 0 gives the motes and index 1
 * the sparks. The last two tests hand the draws of a run to a course, which is checked at the end.
 */
#include "Game/effects/objectpop.h"

#include "Game/core/scenebuilder.h"
#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "Game/effects/support/particlelist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// One object at (200, 300) whose foreground picture is 128 x 128 with a square mask of
// the given side and alpha in its top-left corner.
class ObjectPopTest : public EffectFixture {
protected:
    SceneBuilder builder;
    SceneObject object;
    ObjectPop pop;
    EffectDriver driver{shader};
    TextureGrid* background = nullptr;
    TextureGrid* foreground = nullptr;
    // Counts the masks added so far, which gives each mask a resource name of its own when one
    // test adds several.
    int masks = 0;

    // The object refers to image 0, so a test that goes through several images has to clear the
    // builder's list before it adds the next one.
    ObjectPopTest()
    {
        background = AddGrid("test.bg", 64, 64);
        foreground = AddGrid("test.fg", 128, 128);
        object.imageId = 0;
        object.x = object.bakedX = 200;
        object.y = object.bakedY = 300;
    }

    // A side of 0 leaves the foreground mask unset. Otherwise the mask holds one alpha byte per
    // pixel, side * side in number.
    SceneImage& AddImage(int side, std::uint8_t alpha)
    {
        SceneImage& image = *builder.images.Add();
        image.backgroundImage = background;
        image.foregroundImage = foreground;
        if (side > 0) {
            const std::string name = "mask" + std::to_string(++masks);
            image.foregroundMask = AddMask(name.c_str(), side, side, std::vector<std::uint8_t>(side * side, alpha));
        }
        return image;
    }

    void Start(int side, std::uint8_t alpha = 255)
    {
        AddImage(side, alpha);
        pop.Start(&builder, &object, 0);
    }

    // Frames of the given length until the clock reaches the time.
    void RunTo(float seconds, float step = 0.05f)
    {
        // Two frames more than the distance needs: from 0 to 0.5 s at 0.05 s a frame, ten frames
        // do and the twelfth check fails. The tolerance of 1e-4 in the loop keeps a sum that falls
        // just short of the time from costing an extra frame. A failed ASSERT leaves only this
        // helper, not the test that called it.
        const float frames = (seconds - pop.clock) / step + 2;
        for (int frame = 0; pop.IsActive() && pop.clock < seconds - 1e-4f; ++frame) {
            ASSERT_LT(frame, frames) << "the pop's clock stands still";
            driver.Frame({&pop}, {}, step);
        }
    }
};

TEST_F(ObjectPopTest, TheBurstGrowsWithTheBoxWithinTwelveAndTwentyFour)
{
    // The counts agree with a fifth of the side held between 12 and 24: 40 gives 8, raised to 12;
    // 80 gives 16; 200 gives 40, cut to 24.
    const struct {
        int side;
        std::int32_t burst;
    } cases[] = {{40, 12}, {80, 16}, {200, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        // The pop of the case before is still running here. Start has to replace its particles, or
        // the exact counts below would not hold.
        builder.images.Clear();
        Start(c.side);
        EXPECT_FLOAT_EQ(pop.size, static_cast<float>(c.side));
        const auto motes = ParticlesOf(pop.emitter, 0);
        const auto sparks = ParticlesOf(pop.emitter, 1);
        ASSERT_EQ(motes.size(), static_cast<std::size_t>(c.burst));
        ASSERT_EQ(sparks.size(), static_cast<std::size_t>(c.burst));
        const float n = static_cast<float>(c.burst);
        // A negative age is the time a particle still waits for its birth. The motes spread over
        // 0.05 s, so the last of 12 waits 11 * 0.05 / 12 = 0.046 s; the sparks begin 0.1 s later
        // and spread over another 0.1 s.
        EXPECT_FLOAT_EQ(motes.back()->age, -(n - 1) * 0.05f / n);
        EXPECT_FLOAT_EQ(sparks.front()->age, -0.1f);
        EXPECT_FLOAT_EQ(sparks.back()->age, -(0.1f + (n - 1) * 0.1f / n));
    }
}

TEST_F(ObjectPopTest, PictureCutAndRippleFadeOnTheirOwnClocks)
{
    Start(64);
    EXPECT_EQ(pop.distortion.GetFade(), 0);
    RunTo(0.1f);
    EXPECT_NEAR(pop.image.GetAlpha(0), 0, 1e-4f);
    EXPECT_NEAR(pop.cut.GetAlpha(0), 1, 1e-4f);
    EXPECT_NEAR(pop.distortion.GetFade(), 1, 1e-4f);
    RunTo(0.9f);
    EXPECT_NEAR(pop.cut.GetAlpha(0), 0, 1e-4f);
    RunTo(3);
    EXPECT_NEAR(pop.distortion.GetFade(), 1, 1e-4f);
    RunTo(3.5f);
    // Half-way through the last second the ripple is still at 0.75, not 0.5: the fade falls slowly
    // at first and faster towards its end.
    EXPECT_NEAR(pop.distortion.GetFade(), 0.75f, 1e-3f);
    RunTo(4);
    EXPECT_NEAR(pop.distortion.GetFade(), 0, 1e-4f);
}

TEST_F(ObjectPopTest, TheDelayHoldsEverythingBack)
{
    AddImage(64, 255);
    pop.Start(&builder, &object, 0.5f);
    // The clock counts up to zero during a delay, so a negative time stops just before the pop
    // begins.
    RunTo(-0.05f);
    EXPECT_EQ(pop.image.GetAlpha(0), 1);
    EXPECT_EQ(pop.distortion.GetFade(), 0);
    EXPECT_EQ(pop.springScale[0], 1);
}

TEST_F(ObjectPopTest, TheSpringOvershootsAndSettlesAtOnePlusTwelveOverTheSize)
{
    Start(60);
    float highest = 0;
    // 3 s take 240 frames of 0.0125 s, which leaves ten to spare. The short step keeps the
    // spring's peak from slipping by between two frames.
    for (int frame = 0; pop.clock < 3; ++frame) {
        ASSERT_LT(frame, 250) << "the pop's clock stands still";
        driver.Frame({&pop}, {}, 0.0125f);
        highest = std::max(highest, pop.springScale[0]);
        ASSERT_EQ(pop.springScale[0], pop.springScale[1]);
    }
    // For a size of 60 the spring rests at 1 + 12 / 60 = 1.2, so a peak above 1.21 proves that it
    // went past its rest and came back.
    EXPECT_GT(highest, 1.21f);
    EXPECT_NEAR(pop.springScale[0], 1.2f, 1e-3f);
}

TEST_F(ObjectPopTest, ParticlesAreBornOnTheSilhouetteOrItsBox)
{
    // An opaque mask gives its pixels as birthplaces. At alpha 63 the mask is too faint for that,
    // but its 50 pixel box still counts.
    const struct {
        int side;
        std::uint8_t alpha;
        std::int32_t shape;
        float boxSide;
    } cases[] = {
        {50, 255, PositionGenerator::shapePixels, 50},
        {50, 63, PositionGenerator::shapeRectangle, 50},
        // No foreground mask: the whole foreground picture, as a filled box.
        {0, 0, PositionGenerator::shapeRectangle, 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        builder.images.Clear();
        Start(c.side, c.alpha);
        ASSERT_TRUE(pop.IsActive());
        EXPECT_EQ(pop.box.width, c.boxSide);
        EXPECT_EQ(pop.glow.shape, c.shape);
        EXPECT_EQ(pop.spark.shape, c.shape);
        // A depth of 1100 shrinks things to 700 / 1100 of their size on the screen; this scale of
        // about 1.57 cancels that.
        EXPECT_FLOAT_EQ(pop.glow.scale, 1100.0f / 700);
        EXPECT_TRUE(pop.distortion.IsActive());
        for (const Particle* p : ParticlesOf(pop.emitter, 0))
            EXPECT_NEAR(p->position.z, 1100, 40.01f);
        if (c.shape != PositionGenerator::shapePixels)
            continue;
        // Seen from the camera at the emission depth every mote starts on a mask pixel.
        for (const Particle* p : ParticlesOf(pop.emitter, 0)) {
            // The screen's centre is (640, 384). The object's left edge at 200 thus lies at (200 -
            // 640) * 1100 / 700, about -691, at the emission depth.
            const float x = p->position.x * 700 / 1100 + 640;
            const float y = p->position.y * 700 / 1100 + 384;
            EXPECT_GE(x, 200 - 0.01f);
            EXPECT_LE(x, 200 + c.boxSide);
            EXPECT_GE(y, 300 - 0.01f);
            EXPECT_LE(y, 300 + c.boxSide);
        }
    }
}

TEST_F(ObjectPopTest, AnObjectWithNeitherPictureNorMaskStillPlays)
{
    SceneImage& image = *builder.images.Add();
    image.backgroundImage = nullptr;
    image.foregroundImage = nullptr;
    pop.Start(&builder, &object, 0);
    RunTo(0.5f);
    EXPECT_TRUE(pop.IsActive());
    EXPECT_FALSE(pop.distortion.IsActive());
}

TEST_F(ObjectPopTest, RunsPastFourSecondsWhileParticlesLive)
{
    Start(64);
    // Just past the four seconds, so from here on only living particles can keep the pop active.
    RunTo(4.05f);
    ASSERT_GT(pop.emitter.GetParticleCount(), 0) << "motes live up to 5 s";
    EXPECT_EQ(pop.IsActive(), pop.emitter.GetParticleCount() > 0);
    // Time is added up apart from the pop's clock, so the limit of 6 s ends the loop even if that
    // clock stood still.
    float seconds = pop.clock;
    while (pop.IsActive()) {
        driver.Frame({&pop}, {}, 0.05f);
        seconds += 0.05f;
        ASSERT_LT(seconds, 6);
    }
    EXPECT_EQ(pop.emitter.GetParticleCount(), 0);
    EXPECT_GE(seconds, 4);
}

TEST_F(ObjectPopTest, RunsFourSecondsEvenWithoutParticles)
{
    Start(64);
    while (pop.IsActive() && pop.clock < 4.2f) {
        // Killed before each frame, so that no particle can be what keeps the pop running.
        pop.emitter.KillAll();
        const float before = pop.clock;
        driver.Frame({&pop}, {}, 0.05f);
        // The clock is read before the frame: one that begins before 3.95 s ends short of 4 s, and
        // the pop has to outlast it.
        if (before < 3.95f) {
            ASSERT_TRUE(pop.IsActive()) << "stopped at " << pop.clock << " s";
        }
    }
    EXPECT_FALSE(pop.IsActive());
    EXPECT_LT(pop.clock, 4.1f);
}

TEST_F(ObjectPopTest, DrawsTheRippleAndItsTintOnAFiveByFiveGrid)
{
    Start(64);
    RunTo(0.5f);
    // Render left every transform as it was: the driver checks.
    const auto strips = std::count_if(driver.draws.begin(), driver.draws.end(),
                                      [](const auto& d) { return d.primitiveCount == 2 * 5; });
    // A row of five cells is one strip of 10 triangles. Five rows for the ripple and five for its
    // tint make 10 strips.
    EXPECT_EQ(strips, 2 * 5);
}

TEST_F(ObjectPopTest, SparksAreStreaksAlongTheirMotionThatShrinkEarly)
{
    // What a spark has beyond its lasting half length of 0.35 is 1 at birth, 0.25 at 0.125 s and
    // nothing at 0.5 s.
    const struct {
        float age;
        float halfLength; // frame widths
    } cases[] = {{0, 1.35f}, {0.125f, 0.35f + 0.25f}, {0.5f, 0.35f}};
    ObjectPop::SparkShader shader;
    Sprite sprite;
    sprite.SetImageRect(nullptr, 0, 0, 32, 16);
    sprite.SetAnchor(0.5f, 0.5f);
    sprite.SetPosition(10, 20, 1000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        Particle p;
        p.life = 2;
        p.age = c.age;
        p.position = Vector3{10, 20, 1000};
        p.lastPosition = Vector3{7, 20, 1000}; // moving right
        // Commit lays the plain sprite out first; OnVertices then turns its corners into the
        // streak.
        driver.Write([&] {
            sprite.Commit();
            shader.OnVertices(&p, &sprite);
        });
        SpriteVertex corners[4];
        for (int i = 0; i < 4; ++i)
            sprite.GetVertex(0, i, &corners[i]);
        // The frame is 32 wide, so at birth the streak is 2 * 1.35 * 32 = 86.4 long, while its
        // width stays the frame's height of 16.
        EXPECT_NEAR(corners[1].x - corners[0].x, 2 * c.halfLength * 32, 1e-3f);
        EXPECT_NEAR(corners[1].y, corners[0].y, 1e-3f);
        // Across the motion and the line of sight: mostly down the screen.
        const Vector3 across{corners[0].x - corners[2].x, corners[0].y - corners[2].y, corners[0].z - corners[2].z};
        EXPECT_NEAR(Length(across), 16, 1e-3f);
        EXPECT_GT(std::fabs(across.y), 15.99f);
        EXPECT_NEAR((corners[0].x + corners[3].x) / 2, 10, 1e-3f);
    }
}

// A found object of 60 x 60 pixels: its picture fades, the cut swells and ripples and
// the motes and sparks fly, until the last particle has died.
TEST_F(ObjectPopTest, DrawsItsCourse)
{
    AddGrid("glow", 32, 32);
    AddGrid("spark", 32, 32);
    DrawCourse course(shader, "Game/effects/records/objectpop.draws", "ObjectPop", 0.25f);
    driver.course = &course;
    Start(60);
    ASSERT_TRUE(driver.RunUntilIdle(pop, 600));
    course.Check();
}

// An object shown by its foreground picture at its own place pops after a delay: nothing
// changes until then, and the picture that fades is the foreground one.
TEST_F(ObjectPopTest, DrawsItsCourseForAForegroundObjectAfterADelay)
{
    AddGrid("glow", 32, 32);
    AddGrid("spark", 32, 32);
    DrawCourse course(shader, "Game/effects/records/objectpopforeground.draws", "ObjectPop");
    driver.course = &course;
    object.flags = sceneObjectUnmasked;
    // The baked place differs from x and y here, so the recorded draws tell which of the two the
    // pop used.
    object.bakedX = 400;
    object.bakedY = 250;
    AddImage(60, 255);
    course.Note("found, popping after 0.2 s");
    pop.Start(&builder, &object, 0.2f);
    driver.Run(pop, 72);
    course.Check();
}

} // namespace
