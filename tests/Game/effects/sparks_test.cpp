/*
 * Checks the spark shower: its bursts, bounces, trails, fading and draws. Start gives the origin
 * and direction and makes the shower active; gravity, planes to bounce off and bursts come after
 * it, and bursts and planes given while it is idle are dropped. The driver then moves the sparks
 * in fixed steps. Most checks look into the spark records themselves, the others count the draws
 * of the last frame by their texture.
 */
#include "Game/effects/sparks.h"

#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "Strevan/Common/mathutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class SparksTest : public EffectFixture {
protected:
    Sparks sparks;
    EffectDriver driver{shader};
    TextureGrid* flare = nullptr;
    TextureGrid* dust = nullptr;
    TextureGrid* ray = nullptr;

    // Left to the tests that look at textures; they call it before they start the sparks.
    void AddImages()
    {
        flare = AddGrid("flare5", 32, 32);
        dust = AddGrid("dust2", 32, 32);
        ray = AddGrid("lightray", 64, 8);
    }

    // Straight down, no spread.
    void StartDown()
    {
        const Vector3 origin{0, 0, 0}, down{0, 1, 0}, axis{0, 0, 1};
        sparks.Start(&origin, &down, &axis, 0, 0);
    }

    // Only the count has a range here. The other values are passed with equal ends, so chance
    // can't change them and the tests may expect exact times and speeds.
    void Emit(float countMin, float countMax, float spacing = 0, float life = 5, float speed = 100)
    {
        const float count[2] = {countMin, countMax};
        const float spacings[2] = {spacing, spacing};
        const float lives[2] = {life, life};
        const float speeds[2] = {speed, speed};
        sparks.Emit(count, spacings, lives, speeds);
    }

    // Counts the draws of the driver's last frame that use the grid's first slice.
    std::size_t DrawsOf(const TextureGrid* grid) const
    {
        std::size_t n = 0;
        for (const auto& draw : driver.draws)
            n += draw.texture == grid->slices[0].texture ? 1 : 0;
        return n;
    }
};

TEST_F(SparksTest, EmitsTheIntegerPartOfTheCountAndNothingWhileIdle)
{
    Emit(3, 3);
    EXPECT_EQ(sparks.sparks.count, 0) << "idle";
    StartDown();
    // Whatever number falls between 0 and 0.9, its integer part is 0.
    Emit(0, 0.9f);
    EXPECT_EQ(sparks.sparks.count, 0);
    EXPECT_EQ(sparks.GetLiveCount(), 0);
    Emit(3, 3);
    EXPECT_EQ(sparks.GetLiveCount(), 3);
}

TEST_F(SparksTest, DelayedSparksCountAsLive)
{
    StartDown();
    Emit(3, 3, 1.5f); // half a second between starts
    ASSERT_EQ(sparks.sparks.count, 3);
    // The 1.5 s are shared out among the three sparks, so the third one waits about 2 * 0.5 = 1 s.
    EXPECT_LT(sparks.sparks[2].age, -0.9f);
    driver.Run(sparks, 10);
    EXPECT_EQ(sparks.GetLiveCount(), 3);
    EXPECT_EQ(sparks.sparkInstances, 1) << "only the first one flies and is drawn";
}

TEST_F(SparksTest, ABurstWhileOthersFlyEmitsItsFullCountReusingDeadRecords)
{
    StartDown();
    Emit(4, 4, 0, 5);
    // These three live 0.1 s and are dead after the 12 frames, or 0.2 s, that follow. Their
    // records stay in the array for the next burst.
    Emit(3, 3, 0, 0.1f);
    driver.Run(sparks, 12);
    EXPECT_EQ(sparks.GetLiveCount(), 4);
    Emit(3, 3, 0, 5);
    EXPECT_EQ(sparks.GetLiveCount(), 7);
    EXPECT_EQ(sparks.sparks.count, 7) << "the dead records came back";
    Emit(2, 2, 0, 5);
    // No dead record is left by now, so the array has to grow from 7 to 9.
    EXPECT_EQ(sparks.GetLiveCount(), 9);
    EXPECT_EQ(sparks.sparks.count, 9);
}

TEST_F(SparksTest, BouncesOffAFloorWithSixtyPercentOfItsSpeed)
{
    const Vector3 zero{0, 0, 0};
    struct Case {
        const char* what;
        float y, speed;
        bool bounces;
    };
    // The floor lies at y 10, its normal up.
    for (const Case c : {Case{"falling onto it", 9.5f, 100, true}, Case{"below it, moving down", 20, 100, true},
                         Case{"below it, not moving", 20, 0, false}}) {
        SCOPED_TRACE(c.what);
        StartDown();
        sparks.SetGravity(&zero);
        // Y grows down the screen, so a normal that points up is negative. Its length of 2 lets
        // the check below see that AddEmitPoint normalises it.
        const Vector3 floorPoint{0, 10, 0}, up{0, -2, 0};
        sparks.AddEmitPoint(&floorPoint, &up);
        EXPECT_FLOAT_EQ(sparks.planes[0].normal.y, -1) << "normalised";
        Emit(1, 1);
        // The reference holds only while the array stays as it is; another Emit could move the
        // records.
        SparksItem& spark = sparks.sparks[0];
        spark.position.Set(0, c.y, 0);
        spark.velocity.Set(0, c.speed, 0);
        // Without gravity, drag alone changes the speed before the bounce. With a step of 1/60 s,
        // 100 becomes about 99.2, of which the bounce keeps 60 percent, about 59.5, upwards.
        const float braked = c.speed * (1 - 0.5f * Sparks::stepSeconds); // the drag of one step
        driver.Run(sparks, 1);
        EXPECT_EQ(sparks.bounces, c.bounces ? 1 : 0);
        // A spark that doesn't move never reaches the plane, and a division by its zero speed
        // would show as a NaN.
        EXPECT_FALSE(std::isnan(spark.position.y));
        if (c.bounces) {
            EXPECT_NEAR(spark.velocity.y, -0.6f * braked, 1e-3);
            EXPECT_LT(spark.position.y, 10) << "on the floor's side, leaving it";
            EXPECT_GT(spark.position.y, 10 - braked * Sparks::stepSeconds);
        } else {
            EXPECT_EQ(spark.position.y, c.y);
        }
        EXPECT_EQ(spark.velocity.x, 0);
    }
}

TEST_F(SparksTest, KeepsATrailPointEveryThirdStepAndTheLastFour)
{
    AddImages();
    StartDown();
    Emit(1, 1, 0, 5, 400);
    const SparksItem& spark = sparks.sparks[0];
    driver.Run(sparks, 2);
    EXPECT_EQ(spark.trailCount, 0);
    driver.Run(sparks, 1);
    ASSERT_EQ(spark.trailCount, 1);
    EXPECT_EQ(spark.trail[0].y, spark.position.y);
    // Fifteen steps in all give points at steps 3, 6, 9, 12 and 15. With room for four, the fifth
    // goes back to index 0.
    driver.Run(sparks, 3 * 4);
    EXPECT_EQ(spark.trailCount, 4);
    EXPECT_EQ(spark.newestTrail, 0) << "the fifth point replaced the oldest";
    EXPECT_EQ(spark.trail[0].y, spark.position.y);
    EXPECT_EQ(sparks.rayInstances, 4);
    EXPECT_EQ(DrawsOf(ray), 4u);
}

TEST_F(SparksTest, SlowSparksDrawNoRaysAndTheSmallestSizes)
{
    AddImages();
    const Vector3 zero{0, 0, 0};
    struct Case {
        float speed;
        bool rays;
    };
    for (const Case c : {Case{10, false}, Case{400, true}}) {
        SCOPED_TRACE(std::to_string(c.speed) + " px/s");
        StartDown();
        // Gravity would speed the slow spark up and blur the difference between the two cases.
        sparks.SetGravity(&zero);
        Emit(1, 1, 0, 5, c.speed);
        driver.Run(sparks, 6);
        // Six steps leave two trail points, and their rays are counted in both cases. Only the
        // fast spark's rays come out as draws.
        EXPECT_EQ(sparks.rayInstances, 2);
        EXPECT_EQ(DrawsOf(ray) > 0, c.rays);
        EXPECT_EQ(DrawsOf(flare), 1u);
        EXPECT_EQ(DrawsOf(dust), 1u);
        if (!c.rays) {
            EXPECT_FLOAT_EQ(sparks.glowSprite.scaleX, 0.075f);
            EXPECT_FLOAT_EQ(sparks.sparkSprite.scaleX, 0.2f);
        } else {
            EXPECT_GT(sparks.glowSprite.scaleX, 0.075f);
            EXPECT_GT(sparks.sparkSprite.scaleX, 0.2f);
        }
    }
}

TEST_F(SparksTest, FadesOverItsLastFifthOfASecondAndStopEmptiesIt)
{
    StartDown();
    Emit(1, 1, 0, 0.3f);
    driver.Run(sparks, 12); // 0.2 s flown, 0.1 s left
    // The fade takes the last 0.2 s, so with 0.1 s left the alpha is 0.1 / 0.2 = 0.5.
    EXPECT_NEAR(sparks.glowSprite.GetAlpha(0), 0.5f, 0.02f);
    // 19 frames make about 0.32 s, just past the life of 0.3 s.
    driver.Run(sparks, 7);
    EXPECT_EQ(sparks.GetLiveCount(), 0);
    EXPECT_TRUE(driver.draws.empty());
    EXPECT_TRUE(sparks.IsActive()) << "runs on until stopped";

    const Vector3 point{0, 10, 0}, up{0, -1, 0};
    sparks.AddEmitPoint(&point, &up);
    sparks.Stop();
    EXPECT_FALSE(sparks.IsActive());
    EXPECT_EQ(sparks.sparks.count, 0);
    EXPECT_EQ(sparks.planes.count, 0);
    sparks.AddEmitPoint(&point, &up);
    EXPECT_EQ(sparks.planes.count, 0) << "idle";
}

TEST_F(SparksTest, MissingImagesDrawUntextured)
{
    Sparks bare;
    const Vector3 origin{0, 0, 0}, down{0, 1, 0}, axis{0, 0, 1};
    bare.Start(&origin, &down, &axis, 1, 0.5f);
    const float count[2] = {5, 5}, spacing[2] = {0, 0}, life[2] = {1, 1}, speed[2] = {300, 300};
    bare.Emit(count, spacing, life, speed);
    driver.Run(bare, 10);
    ASSERT_FALSE(driver.draws.empty());
    for (const auto& draw : driver.draws)
        EXPECT_EQ(draw.texture, nullptr);
    EXPECT_EQ(bare.raySprite.image.frameWidth, 32);
}

// A menu gear's sparks: two bursts up from the gear, falling under the menus' gravity
// onto the screen's bottom and side, until the last has died.
TEST_F(SparksTest, DrawsItsCourse)
{
    AddImages();
    DrawCourse course(shader, "Game/effects/records/sparks.draws", "Sparks", 0.25f);
    driver.course = &course;
    const Vector3 origin{1030, 472, 0}, up{0, -1, 0}, axis{0, 0, 1};
    sparks.Start(&origin, &up, &axis, DegToRad(40), DegToRad(10));
    const Vector3 gravity{0, 600, 0}, bottom{0, 768, 0}, bottomNormal{0, -1, 0}, side{1280, 0, 0},
        sideNormal{-1, 0, 0};
    sparks.SetGravity(&gravity);
    sparks.AddEmitPoint(&bottom, &bottomNormal);
    sparks.AddEmitPoint(&side, &sideNormal);
    const float count[2] = {10, 20}, spacing[2] = {0.4f, 0.6f}, life[2] = {2, 3}, speed[2] = {300, 1200};
    std::int32_t frame = 0;
    // The loop runs through frame 60 even if the first burst has died by then, so that the second
    // one is sure to come. After that it ends with the last live spark; the limit of 600 stops a
    // shower that won't die.
    for (; frame < 600 && (frame <= 60 || sparks.GetLiveCount() > 0); ++frame) {
        if (frame == 0 || frame == 60) {
            course.Note("burst");
            sparks.Emit(count, spacing, life, speed);
        }
        driver.Frame({&sparks});
    }
    ASSERT_LT(frame, 600) << "sparks still alive";
    course.Check();
}

} // namespace
