/*
 * Drives the snow of four places with hand-set time steps and checks how flakes are born, moved,
 * culled, sized and drawn. The detailed tests share the fixture's cold pass effect: they set it
 * up, write flake records straight into its pool and call a single stage, be it StepEmitters,
 * SpawnFromEmitter or BuildInstances. Tests of the whole effect go through the driver's Frame,
 * whose first call after Setup runs the pre-warm. Setup has to come before a test touches the
 * pool, the emitter or the camera. The last tests play each place against a stored record of its
 * draws.
 */
#include "Game/ambient/snowcaveentrance.h"
#include "Game/ambient/snowcoldpass.h"
#include "Game/ambient/snowtitle.h"
#include "Game/ambient/snowweststreet.h"

#include "Game/effects/support/drawnpoint.h"
#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "Strevan/Common/mathutil.h"
#include "support/displaycanvas.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

class SnowEffectTest : public EffectFixture {
protected:
    Snow_ColdPass snow;
    EffectDriver driver{shader};

    SnowEffectTest() { AddGrid("snowflakes", 256, 256); }

    // A flake alive for a while, at that point of the camera's space.
    SnowFlake& PlaceInView(std::int32_t i, const Vector3& inCamera)
    {
        SnowFlake& flake = snow.flakes[i];
        // Starts from a fresh record, so that no drift, spin or death left by an earlier case
        // carries over when the same index is placed again.
        flake = SnowFlake{};
        flake.position = inCamera;
        // The view takes camera space to the world here, in place; the pool holds world positions.
        snow.camera.view.TransformPoint(flake.position);
        flake.alive = true;
        // At 1 of 10 seconds the flake is born and far from its end, so a test that wants either
        // edge sets the age itself.
        flake.age = 1;
        flake.life = 10;
        flake.size = 5;
        flake.alpha = 1;
        return flake;
    }

    void BuildInstances()
    {
        driver.Write([this] { snow.BuildInstances(); });
    }

    std::int32_t AliveCount() const
    {
        std::int32_t alive = 0;
        // Goes through the whole pool, since a dead record can lie between living ones.
        for (std::int32_t i = 0; i < snow.flakes.count; ++i)
            alive += snow.flakes[i].alive ? 1 : 0;
        return alive;
    }

    // An emitter that owes nothing more by itself.
    SnowEmitter& QuietEmitter()
    {
        SnowEmitter& emitter = snow.emitters[0];
        // Both the rates and the accumulator are cleared: a rate would go on adding flakes, and an
        // accumulator left at 1 or more would still owe one. Call it after Setup; a test may then
        // put its own debt into the accumulator.
        emitter.minRate = emitter.maxRate = 0;
        emitter.accumulator = 0;
        return emitter;
    }
};

TEST_F(SnowEffectTest, EveryPlaceIsInFullSwingInItsFirstFrame)
{
    Snow_Title title;
    Snow_Title extras;
    Snow_WestStreet westStreet;
    Snow_CaveEntrance caveEntrance;
    struct Case {
        const char* place;
        SnowEffect* effect;
        std::function<void()> setup;
    };
    const Case cases[] = {
        {"title", &title, [&] { title.Setup(0); }},
        {"extras", &extras, [&] { extras.Setup(1); }},
        {"west street", &westStreet, [&] { westStreet.Setup(); }},
        {"cold pass", &snow, [&] { snow.Setup(); }},
        {"cave entrance", &caveEntrance, [&] { caveEntrance.Setup(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        EXPECT_FALSE(c.effect->IsActive());
        c.setup();
        // Setup only prepares; the state turns to 1 in the first frame, which does the pre-warm.
        EXPECT_EQ(c.effect->state, 0);
        EXPECT_EQ(c.effect->flakes.count, 3000);
        driver.Frame({c.effect}, {}, 0.01f);
        EXPECT_EQ(c.effect->state, 1);
        // 121 pre-warm steps of 1/15 s, then the frame's own.
        EXPECT_NEAR(c.effect->emitters[0].clock, 121.0f / 15 + 0.01f, 0.005f);
        EXPECT_GT(c.effect->drawnCount, 100);
        // Each drawn flake is one draw of its own.
        EXPECT_EQ(static_cast<std::int32_t>(driver.draws.size()), c.effect->drawnCount);
    }
}

// Each place's emitter owes min + (max - min) s^2 flakes a second with s = 0.5 - 0.5
// cos(pi t / 10): the rate rises from its least to its most over 10 s, falls back over the
// next 10 and so again. Counted second by second over two whole swings, each flake taken
// away as it comes (so that none dies by itself and nothing else is stepped).
TEST_F(SnowEffectTest, EachPlacesRateRisesOverTenSecondsAndFallsBackOverTheNextTen)
{
    Snow_Title title;
    Snow_WestStreet westStreet;
    Snow_CaveEntrance caveEntrance;
    const struct {
        const char* place;
        SnowEffect* effect;
        std::function<void()> setup;
        float least, most;
    } rows[] = {
        {"title", &title, [&] { title.Setup(0); }, 120, 138},
        {"west street", &westStreet, [&] { westStreet.Setup(); }, 60, 69},
        {"cold pass", &snow, [&] { snow.Setup(); }, 60, 69},
        {"cave entrance", &caveEntrance, [&] { caveEntrance.Setup(); }, 60, 69},
    };
    // Steps of 0.2 s, called on the emitters directly, so that no pre-warm moves the clock on
    // before second 0.
    constexpr std::int32_t stepsASecond = 5;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.place);
        row.setup();
        const auto owed = [&](double t) {
            // For the title, s is 0 at the start and the rate 120; at 5 s s is 0.5 and the rate
            // 120 + 18 * 0.25 = 124.5; at 10 s s is 1 and the rate 138.
            const double s = 0.5 - 0.5 * std::cos(pi * t / 10);
            return row.least + (row.most - row.least) * s * s;
        };
        for (std::int32_t second = 0; second < 40; ++second) {
            std::int32_t spawned = 0;
            for (std::int32_t i = 0; i < stepsASecond; ++i) {
                row.effect->StepEmitters(1.0f / stepsASecond);
                for (std::int32_t k = 0; k < row.effect->flakes.count; ++k) {
                    spawned += row.effect->flakes[k].alive ? 1 : 0;
                    // Freeing the record at once counts each flake a single time and keeps the
                    // pool from filling up.
                    row.effect->flakes[k].alive = false;
                }
            }
            double expected = 0; // over the second, by its hundredths
            for (std::int32_t k = 0; k < 100; ++k)
                expected += owed(second + (k + 0.5) / 100) / 100;
            // Only whole flakes can be counted while the expected sum has a fraction, and the part
            // of a flake carried over at either end of the second shifts the count by up to one,
            // hence the margin of 1.5.
            EXPECT_NEAR(spawned, expected, 1.5) << "second " << second;
        }
    }
}

TEST_F(SnowEffectTest, FlakesStepInFixedStepsAndCarryTheRest)
{
    snow.Setup();
    QuietEmitter();
    SnowFlake& flake = PlaceInView(0, {0, 0, 5000});
    flake.drift = {0, 1000, 0};
    const float height = flake.position.y;
    // The carried time is cleared so that the sums below start from nothing.
    snow.physicsTime = 0;
    // Exactly one step of 0.0125 s, which leaves no rest.
    snow.StepEmitters(0.0125f);
    EXPECT_FLOAT_EQ(flake.age, 1.0125f);
    EXPECT_GT(flake.position.y, height);
    snow.StepEmitters(0.01f);
    EXPECT_FLOAT_EQ(flake.age, 1.0125f) << "no step yet";
    EXPECT_FLOAT_EQ(snow.physicsTime, 0.01f);
    // The carried 0.01 s and this 0.01 s make 0.02 s: one step of 0.0125 s is taken and 0.0075 s
    // is kept for the next call.
    snow.StepEmitters(0.01f);
    EXPECT_FLOAT_EQ(flake.age, 1.025f);
    EXPECT_NEAR(snow.physicsTime, 0.0075f, 1e-6f);
}

TEST_F(SnowEffectTest, AFrameOfSeveralStepsMovesEachFlakeAsStepByStepUpdatesWould)
{
    snow.Setup();
    QuietEmitter();
    // Ages against a life of 10: far from it, reaching it in the frame's last step, past
    // it at the frame's end, and one not alive.
    const float ages[] = {1, 9.955f, 9.96f, 2};
    for (std::int32_t i = 0; i < 4; ++i) {
        SnowFlake& flake = PlaceInView(i, {100.0f * static_cast<float>(i), 0, 5000});
        flake.age = ages[i];
        flake.drift = {300, 1000, -200};
        flake.flutterRate = 1.2f;
        flake.spinRate = 0.5f;
    }
    snow.flakes[3].alive = false;
    // Copies taken before the update, so that the model and the effect start alike and are stepped
    // apart from each other.
    SnowFlake expected[4];
    for (std::int32_t i = 0; i < 4; ++i)
        expected[i] = snow.flakes[i];
    // The old order: lifetimes first, then one step of every flake at a time.
    // With the carry, four steps outrun the frame.
    const float carry = 0.01f;
    const float frame = 0.0425f;
    for (SnowFlake& flake : expected)
        if (flake.alive && flake.life <= flake.age + frame)
            flake.alive = false;
    for (std::int32_t step = 0; step < 4; ++step)
        for (SnowFlake& flake : expected)
            if (flake.alive)
                snow.StepFlake(flake, SnowEffect::flakeStep);
    snow.physicsTime = carry;
    snow.StepEmitters(frame);
    for (std::int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const SnowFlake& flake = snow.flakes[i];
        // The dead are compared as well: a flake ended by the lifetime check must keep the age and
        // place it had, and the one that died in the last step must have taken that step.
        EXPECT_EQ(flake.alive, expected[i].alive);
        EXPECT_FLOAT_EQ(flake.age, expected[i].age);
        EXPECT_FLOAT_EQ(flake.position.x, expected[i].position.x);
        EXPECT_FLOAT_EQ(flake.position.y, expected[i].position.y);
        EXPECT_FLOAT_EQ(flake.position.z, expected[i].position.z);
        EXPECT_FLOAT_EQ(flake.spin, expected[i].spin);
    }
    EXPECT_TRUE(snow.flakes[0].alive);
    EXPECT_FALSE(snow.flakes[1].alive) << "died in the frame's last step";
    EXPECT_FALSE(snow.flakes[2].alive) << "its life ends before the frame does";
}

TEST_F(SnowEffectTest, AnEmitterSpawnsWhatItOwesSpreadOverTheFrame)
{
    snow.Setup();
    SnowEmitter& emitter = QuietEmitter();
    // Two whole flakes are due and 0.7 of one stays owed.
    emitter.accumulator = 2.7f;
    // Shorter than a flake step of 0.0125 s, so the ages read below are those given at birth. Two
    // births over 0.008 s lie 0.004 s apart, and the later flake starts at minus that age, still
    // waiting.
    snow.StepEmitters(0.008f);
    EXPECT_EQ(AliveCount(), 2);
    EXPECT_FLOAT_EQ(snow.flakes[0].age, 0);
    EXPECT_FLOAT_EQ(snow.flakes[1].age, -0.004f);
    EXPECT_NEAR(emitter.accumulator, 0.7f, 1e-5f);
    for (std::int32_t i = 0; i < 2; ++i) {
        const SnowFlake& flake = snow.flakes[i];
        EXPECT_GE(flake.position.x, emitter.origin.x);
        EXPECT_LE(flake.position.x, emitter.origin.x + emitter.size.x);
        EXPECT_GE(flake.position.y, emitter.origin.y);
        EXPECT_LE(flake.position.y, emitter.origin.y + emitter.size.y);
        EXPECT_LT(flake.cell, 5);
        EXPECT_FLOAT_EQ(flake.life, 10);
    }
}

TEST_F(SnowEffectTest, LowDetailStopsSpawningAbove200AliveUntilTheyDie)
{
    snow.Setup();
    SnowEmitter& emitter = QuietEmitter();
    for (std::int32_t i = 0; i < 201; ++i)
        PlaceInView(i, {0, 0, 5000});
    SetLowDetail(true);
    // Spawning is asked for directly, whatever the emitter owes. With 201 alive the limit of 200
    // is exceeded and nothing comes.
    snow.SpawnFromEmitter(emitter, 0);
    EXPECT_EQ(AliveCount(), 201);
    // Now 200 are alive, which is not above the limit, so one more is let in and the count is back
    // at 201.
    snow.flakes[7].alive = false;
    snow.SpawnFromEmitter(emitter, 0);
    EXPECT_EQ(AliveCount(), 201);
    EXPECT_TRUE(snow.flakes[7].alive) << "the first dead record is reused";
    SetLowDetail(false);
    snow.SpawnFromEmitter(emitter, 0);
    EXPECT_EQ(AliveCount(), 202);
}

TEST_F(SnowEffectTest, AFlakeBelowTheViewDiesOthersOutsideLiveOnUnseen)
{
    snow.Setup();
    struct Case {
        const char* where;
        Vector3 inCamera;
        bool drawn;
        bool alive;
    };
    // In the camera's space y grows downwards and z away from the viewer. The last case has the
    // same y as the one that dies, but lies behind the camera: being low counts as below the view
    // only in front of it.
    const Case cases[] = {
        {"in view", {0, 0, 5000}, true, true},
        {"below", {0, 8000, 5000}, false, false},
        {"left", {-20000, 0, 5000}, false, true},
        {"right", {20000, 0, 5000}, false, true},
        {"above", {0, -8000, 5000}, false, true},
        {"behind the camera", {0, 8000, -5000}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        SnowFlake& flake = PlaceInView(0, c.inCamera);
        // Cleared by hand before each build, so that the count belongs to this build alone.
        snow.drawnCount = 0;
        BuildInstances();
        EXPECT_EQ(snow.drawnCount, c.drawn ? 1 : 0);
        EXPECT_EQ(flake.alive, c.alive);
    }
}

// A flake is drawn where the camera's projection puts it, the projection the culling
// uses, under the frame's own view.
TEST_F(SnowEffectTest, AFlakeLandsWhereItsProjectionPutsIt)
{
    SetFrameTransforms(shader);
    snow.Setup();
    const Vector3 points[] = {{0, 0, 5000}, {-1500, 900, 4000}, {2500, -1200, 9000}};
    for (const Vector3& inCamera : points) {
        SCOPED_TRACE(testing::Message() << inCamera.x << ", " << inCamera.y << ", " << inCamera.z);
        PlaceInView(0, inCamera);
        snow.drawnCount = 0;
        BuildInstances();
        ASSERT_EQ(snow.drawnCount, 1);
        // Renders under the transforms set at the top of the test, which the drawn point has to be
        // read with.
        RenderKeepingTransforms(shader, snow);
        Vector3 expected = inCamera;
        snow.camera.ProjectToScreen(expected);
        // Has to be read before the Flush below, while the draw is still pending; the flush then
        // leaves the next point a clean start.
        const Vector3 drawn = DrawnPoint(shader, sharedVertexKey, snow.flakeSprite, 0);
        EXPECT_NEAR(drawn.x, expected.x, 0.05f);
        EXPECT_NEAR(drawn.y, expected.y, 0.05f);
        shader.Flush();
    }
}

TEST_F(SnowEffectTest, FarFlakesKeepAVisibleSizeAndNearOnesFade)
{
    snow.Setup();
    // At 200 times 640 units away, a flake of size 5 would shrink below the least size, so its
    // scale is raised to 0.04 * 200 = 8.
    PlaceInView(0, {0, 0, 640 * 200});
    BuildInstances();
    EXPECT_FLOAT_EQ(snow.flakeSprite.scaleX, 0.04f * 200) << "never below 0.04 of a cell";
    const float farAlpha = snow.flakeSprite.GetAlpha(0);
    // Makes sure that the far flake is well visible, or the comparison with the near one below
    // would say little.
    EXPECT_GT(farAlpha, 0.3f);

    PlaceInView(0, {0, 0, 64});
    snow.drawnCount = 0;
    BuildInstances();
    // At 64 units the least size is only 0.04 * 0.1 = 0.004, so the flake keeps its own size of 5.
    EXPECT_FLOAT_EQ(snow.flakeSprite.scaleX, 5);
    EXPECT_LT(snow.flakeSprite.GetAlpha(0), 0.4f * farAlpha) << "nearer than half the focal length";
}

TEST_F(SnowEffectTest, AFlakeWaitingForItsBirthIsNotDrawn)
{
    snow.Setup();
    // Alive but with a negative age, as the later births of a frame are.
    PlaceInView(0, {0, 0, 5000}).age = -0.001f;
    BuildInstances();
    EXPECT_EQ(snow.drawnCount, 0);
}

TEST_F(SnowEffectTest, StopThenUpdateAndRenderDrawNothing)
{
    snow.Setup();
    driver.Frame({&snow});
    // Without draws before the stop, their absence after it would prove nothing.
    ASSERT_FALSE(driver.draws.empty());
    snow.Stop();
    EXPECT_FALSE(snow.IsActive());
    driver.Frame({&snow});
    EXPECT_TRUE(driver.draws.empty());
    snow.Setup();
    // Counted before any frame, as the next one would pre-warm the pool again.
    EXPECT_EQ(AliveCount(), 0) << "a new set-up starts from a dead pool";
}

// Each place's snow, in full swing from its first frame, falling for two seconds; then
// from 11 s, when every flake of the first frame has ended (they live 5 to 10 s), to 13 s,
// in frames of a twentieth of a second to keep those seconds short.
template <class Snow>
class SnowCourseTest : public SnowEffectTest {
protected:
    Snow place;

    // Expects the place to be set up, and the detail option chosen, by the caller; the pre-warm
    // happens in the first frame run here.
    void PlayCourse(const char* record, const char* covers, const char* note = nullptr)
    {
        DrawCourse course(shader, std::string("Game/ambient/records/") + record, covers, 0.25f);
        if (note)
            course.Note(note);
        driver.course = &course;
        driver.Run(place, 120);
        // Two seconds have been drawn, and nine unseen ones lead to 11 s.
        course.PassUnseen(9, 1);
        // 221 frames of 0.05 s are 11.05 s: the nine unseen seconds, then the drawn ones from 11 s
        // to just past 13 s.
        driver.Run(place, 11 * 20 + 1, 0.05f);
        course.Check();
    }
};

using Snow_TitleTest = SnowCourseTest<Snow_Title>;
using Snow_WestStreetTest = SnowCourseTest<Snow_WestStreet>;
using Snow_ColdPassTest = SnowCourseTest<Snow_ColdPass>;
using Snow_CaveEntranceTest = SnowCourseTest<Snow_CaveEntrance>;

TEST_F(Snow_TitleTest, DrawsItsCourse)
{
    place.Setup(0);
    PlayCourse("snow_title.draws", "Snow_Title");
}

TEST_F(Snow_WestStreetTest, DrawsItsCourse)
{
    place.Setup();
    PlayCourse("snow_weststreet.draws", "Snow_WestStreet");
}

// With the low-detail option no more than about two hundred flakes fall.
TEST_F(Snow_WestStreetTest, DrawsItsCourseInLowDetail)
{
    // Has to be set before the first frame, whose pre-warm would otherwise fill the pool beyond
    // the limit.
    SetLowDetail(true);
    place.Setup();
    PlayCourse("snow_weststreet_lowdetail.draws", "Snow_WestStreet", "low detail");
}

TEST_F(Snow_ColdPassTest, DrawsItsCourse)
{
    place.Setup();
    PlayCourse("snow_coldpass.draws", "Snow_ColdPass");
}

TEST_F(Snow_CaveEntranceTest, DrawsItsCourse)
{
    place.Setup();
    PlayCourse("snow_caveentrance.draws", "Snow_CaveEntrance");
}

} // namespace
