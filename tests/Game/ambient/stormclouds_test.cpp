/*
 * Drives a storm of clouds and lightning frame by frame and checks its cloud list, flashes, bolts
 * and thunder. The fixture holds the storm, the camera it is set up with and a driver that updates
 * and draws it, while a sound log notes what it plays. A test calls SetUpStorm first, then often
 * writes the storm's lists, records and timers directly to reach a known state before time moves
 * on. Results are read back from those fields, from sprite vertices or from the recorded draws.
 * The last two tests compare longer runs with stored courses of draws.
 */
#include "Game/ambient/stormclouds.h"

#include "Game/effects/support/drawnpoint.h"
#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "Game/effects/support/soundlog.h"
#include "support/displaycanvas.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

class StormCloudsTest : public EffectFixture {
protected:
    SoundLog sounds;
    StormClouds storm;
    EffectDriver driver{shader};
    Camera camera;

    StormCloudsTest()
    {
        AddGrid("clouds", 1024, 512);
        AddGrid("lightning3", 64, 64);
        AddGrid("flare7", 32, 32);
        for (const char* name : {"sfx.lightning1", "sfx.lightning2", "sfx.lightning3", "sfx.lightning4"})
            sounds.AddSound(Loader(), name, 2);
        camera.Reset(1280, 768, 640);
    }
    // The sounds go while the sound system is still there.
    ~StormCloudsTest() override { Loader().UnloadAll(); }

    // The centre's x and y are the middle of the 1280 by 768 given to the camera. The two colours
    // come back in the vertex checks: the first at a cloud's top, the second at its bottom.
    void SetUpStorm() { storm.Setup(camera, {640, 384, 30000}, 0xFF6DA2CA, 0xFF181010); }

    // Frames of the storm with its thunder.
    void Run(std::int32_t frames)
    {
        for (std::int32_t frame = 0; frame < frames; ++frame) {
            driver.Frame({&storm});
            sounds.Step(EffectDriver::frameSeconds);
        }
    }

    std::int32_t ActiveBolts()
    {
        std::int32_t n = 0;
        for (std::int32_t i = 0; i < storm.bolts.elements.count; ++i)
            n += storm.bolts.elements[i]->IsActive() ? 1 : 0;
        return n;
    }

    void StopBolts()
    {
        for (std::int32_t i = 0; i < storm.bolts.elements.count; ++i)
            storm.bolts.elements[i]->Stop();
    }

    // A flash record is idle at state -1 and busy from 0 up. Records are reused, so the length of
    // the array does not tell how many are running.
    std::int32_t BusyFlashes() const
    {
        std::int32_t n = 0;
        for (std::int32_t i = 0; i < storm.flashes.count; ++i)
            n += storm.flashes[i].state >= 0 ? 1 : 0;
        return n;
    }

    void SetIdle()
    {
        for (std::int32_t i = 0; i < storm.flashes.count; ++i)
            storm.flashes[i].state = -1;
        StopBolts();
    }

    // A burst now, at the clock given.
    void Burst(float atClock = 5)
    {
        // The clock starts one step back because the update adds its 0.001 s: for atClock 5 it
        // goes from 4.999 to 5. With nextBurst at 0 the burst falls due in that same step, and
        // nextBurst then holds the wait for the next one.
        storm.clock = atClock - 0.001f;
        storm.nextBurst = 0;
        driver.Write([this] { storm.Update(0.001f); });
    }

    // Appends to the end of the list, so a test that needs the far to near order must add the
    // farthest cloud first. An age below 0 means not yet born, and the life of 100 outlasts the
    // short steps run here.
    StormCloud& AddCloud(float z, float age = 1)
    {
        const std::int32_t i = storm.clouds.PushBack(StormCloud{});
        StormCloud& cloud = storm.clouds[i];
        cloud.world = {0, 0, z};
        cloud.age = age;
        cloud.life = 100;
        return cloud;
    }
};

TEST_F(StormCloudsTest, SetupPrewarmsTheRingAndDrawsItKeepingTheTransforms)
{
    SetUpStorm();
    EXPECT_TRUE(storm.IsActive());
    EXPECT_FLOAT_EQ(storm.centre.z, 30000);
    EXPECT_GT(storm.clouds.Count(), 50);
    float previous = 1e30f;
    // The walk follows the links, since the draw order is that of the list and not of the indices.
    for (std::int32_t i = storm.clouds.head; i != -1; i = storm.clouds.node(i).next) {
        EXPECT_LE(storm.clouds[i].world.z, previous) << "far to near";
        previous = storm.clouds[i].world.z;
    }
    driver.Frame({&storm});
    EXPECT_FALSE(driver.draws.empty());
}

// Under a turned camera a cloud is turned into its space once: it lands where the camera
// projects it, as the bolts that strike through it do.
TEST_F(StormCloudsTest, ACloudLandsWhereTheTurnedCameraProjectsIt)
{
    SetFrameTransforms(shader);
    camera.view.RotateAboutY(0.05f);
    camera.view.RotateAboutX(-0.03f);
    camera.view.m41 = 300;
    SetUpStorm();
    driver.Write([this] { storm.Update(EffectDriver::frameSeconds); });
    RenderKeepingTransforms(shader, storm);
    std::int32_t n = 0;
    for (std::int32_t i = storm.clouds.head; i != -1 && n < 5; i = storm.clouds.node(i).next) {
        const StormCloud& cloud = storm.clouds[i];
        // Unborn clouds are not drawn, so n, the index of the drawn point, moves on for born ones
        // alone. The messages come after n++ and so name the first cloud as 1.
        if (cloud.age < 0)
            continue;
        Vector3 expected = cloud.world;
        camera.view.InverseTransformPoint(expected);
        camera.ProjectToScreen(expected);
        const Vector3 drawn = DrawnPoint(shader, sharedVertexKey, storm.cloudSprite, n++);
        EXPECT_NEAR(drawn.x, expected.x, 0.5f) << "cloud " << n;
        EXPECT_NEAR(drawn.y, expected.y, 0.5f) << "cloud " << n;
    }
    EXPECT_EQ(n, 5);
}

TEST_F(StormCloudsTest, TwoThundersInARowNeverShareAnIndex)
{
    SetUpStorm();
    storm.thunderVolume = 0.3f;
    driver.Write([this] { storm.Flash({0, 0, 30000}, 0); });
    const auto plays = sounds.Playing();
    ASSERT_EQ(plays.size(), 1u);
    // lastThunder counts from 0 and the sound names from 1: index 2 belongs to sfx.lightning3.
    EXPECT_EQ(plays[0].name, "sfx.lightning" + std::to_string(storm.lastThunder + 1));
    EXPECT_FLOAT_EQ(plays[0].volume, 0.3f);
    StopBolts();

    std::set<std::int32_t> used;
    std::int32_t previous = storm.lastThunder;
    // The choice is random: sixty strikes make it all but certain that all four sounds turn up,
    // while the check against the previous index must hold on every strike.
    for (std::int32_t i = 0; i < 60; ++i) {
        driver.Write([this] { storm.Flash({0, 0, 30000}, 0); });
        ASSERT_NE(storm.lastThunder, previous);
        previous = storm.lastThunder;
        used.insert(previous);
        StopBolts();
    }
    EXPECT_EQ(used.size(), 4u);
}

TEST_F(StormCloudsTest, ABurstStartsOneToThreeFlashesAndNoneWithoutAnIdleRecord)
{
    SetUpStorm();
    std::set<std::int32_t> sizes;
    // The size of a burst is random too, so a hundred are tried, and the set must end up holding
    // 1, 2 and 3.
    for (std::int32_t i = 0; i < 100; ++i) {
        SetIdle();
        Burst();
        const std::int32_t started = BusyFlashes();
        ASSERT_GE(started, 1);
        ASSERT_LE(started, 3);
        EXPECT_EQ(ActiveBolts(), started) << "each flash strikes a bolt";
        sizes.insert(started);
    }
    EXPECT_EQ(sizes.size(), 3u);

    // The bolts of the last round are stopped first, so a bolt counted below could only come from
    // the burst that found every record busy.
    SetIdle();
    for (std::int32_t i = 0; i < storm.flashes.count; ++i)
        storm.flashes[i].state = 1;
    Burst();
    EXPECT_EQ(ActiveBolts(), 0);
}

TEST_F(StormCloudsTest, BurstsComeQuicklyNearClockZeroAndSlowlyNearTen)
{
    SetUpStorm();
    for (std::int32_t i = 0; i < 50; ++i) {
        SetIdle();
        Burst(0);
        EXPECT_GE(storm.nextBurst, 0.5f);
        EXPECT_LE(storm.nextBurst, 1.5f);
        SetIdle();
        Burst(10);
        EXPECT_GE(storm.nextBurst, 4.5f);
        EXPECT_LE(storm.nextBurst, 9.5f);
    }
}

TEST_F(StormCloudsTest, ABoltSortsBehindTheCloudsNearerThanItsStart)
{
    SetUpStorm();
    struct Case {
        float start; // depth of the strike
        float depth;
    };
    // A cloud's depth is its place among the drawn ones, so a half puts a bolt between two of
    // them. A strike at 30000 has the clouds at 50000 and 40000, places 0 and 1, behind it and
    // gets 1.5. At 45000 only the first is behind it, giving 0.5, and at 60000 none is, giving
    // -0.5. At 10000 no cloud is nearer and the depth is 0.
    const Case cases[] = {{30000, 1.5f}, {45000, 0.5f}, {10000, 0}, {60000, -0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        storm.clouds.Clear();
        AddCloud(50000);
        AddCloud(40000);
        AddCloud(35000, -1); // not yet born: not counted
        AddCloud(20000);
        StopBolts();
        driver.Write([&] { storm.Flash({0, 0, c.start}, 0); });
        EXPECT_FLOAT_EQ(storm.bolts.elements[0]->GetDepth(), c.depth);
    }
}

TEST_F(StormCloudsTest, SilentThunderLeavesTheFlashesAndBoltsAlone)
{
    SetUpStorm();
    SetIdle();
    Burst();
    EXPECT_GT(BusyFlashes(), 0);
    EXPECT_GT(ActiveBolts(), 0);
    // A sound is started even at volume 0, so the log has a play to look at.
    const auto plays = sounds.Playing();
    ASSERT_FALSE(plays.empty());
    EXPECT_EQ(plays[0].volume, 0) << "the thunder volume is 0 after Setup";
}

TEST_F(StormCloudsTest, FlashesLightTheCloudsNearThem)
{
    SetUpStorm();
    storm.clouds.Clear();
    StormCloud& near = AddCloud(0);
    near.base = {0, 0, 0};
    near.alpha = 1;
    StormCloud& far = AddCloud(0);
    far.base = {0, 0, 90000};
    far.alpha = 1;
    SetIdle();
    StormFlash& flash = storm.flashes[0];
    // The record is filled by hand in place of a burst, so that the flash's place and strength are
    // known and the light on each cloud can be checked against a number.
    flash.state = 1;
    flash.hold = 1;
    flash.brightness = 1;
    flash.intensity = 1;
    flash.flickersLeft = 1;
    flash.position = storm.centre;
    driver.Frame({&storm}, {}, 0.01f);
    EXPECT_FLOAT_EQ(near.light, 0.9f);
    EXPECT_LT(far.light, 0.01f);
}

TEST_F(StormCloudsTest, AtMost300CloudsAreDrawnEachInItsEdgeColours)
{
    SetUpStorm();
    SetIdle();
    storm.clouds.Clear();
    // With no births and the next burst 100 s away, only the 400 clouds added here exist and no
    // flash tints their colours.
    storm.cloudRate = 0;
    storm.nextBurst = 100;
    for (std::int32_t i = 0; i < 400; ++i) {
        StormCloud& cloud = AddCloud(0, 50);
        cloud.base = {static_cast<float>(i), 0, 0};
        cloud.alpha = 1;
        cloud.scale = 60;
    }
    driver.Frame({&storm});
    std::int32_t shown = 0;
    for (std::int32_t i = 0; i < storm.cloudItems.count; ++i)
        shown += storm.cloudItems[i].IsVisible() ? 1 : 0;
    EXPECT_EQ(shown, 300);
    EXPECT_EQ(storm.cloudItems[299].instance, 299);
    EXPECT_FLOAT_EQ(storm.cloudItems[299].GetDepth(), 299);
    SpriteVertex top;
    SpriteVertex bottom;
    storm.cloudSprite.GetVertex(0, 1, &top);
    storm.cloudSprite.GetVertex(0, 3, &bottom);
    EXPECT_EQ(top.colour, 0xFF6DA2CAu) << "half way through its life: full alpha, unlit";
    EXPECT_EQ(bottom.colour, 0xFF181010u);
}

TEST_F(StormCloudsTest, StopEmptiesCloudsAndFlashes)
{
    SetUpStorm();
    storm.Stop();
    EXPECT_FALSE(storm.IsActive());
    EXPECT_TRUE(storm.clouds.IsEmpty());
    EXPECT_EQ(storm.flashes.count, 0);
    driver.Frame({&storm});
    EXPECT_TRUE(driver.draws.empty());
}

// The ring of clouds turning, with its bursts of lightning through one whole cycle of
// their spacing: the first burst 2 to 3 s after set-up, the next ones far apart near 10 s
// and close together near 20 s.
TEST_F(StormCloudsTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/ambient/records/stormclouds.draws", "StormClouds", 0.5f);
    driver.course = &course;
    SetUpStorm();
    Run(24 * 60);
    course.Check();
}

// One burst seen closely: the clouds near it light up and dim through its flickers while
// its bolts strike and fade; then the storm is stopped and nothing is drawn.
TEST_F(StormCloudsTest, DrawsItsCourseThroughABurstAndStopped)
{
    DrawCourse course(shader, "Game/ambient/records/stormcloudsburst.draws", "StormClouds", 0.05f);
    driver.course = &course;
    SetUpStorm();
    course.Note("burst due in 0.05 s");
    // Written after set-up, which gives the first burst a wait of 2 to 3 s; the sixty frames below
    // would otherwise hold no burst.
    storm.nextBurst = 0.05f;
    Run(60);
    course.Note("stopped");
    storm.Stop();
    Run(6);
    course.Check();
}

} // namespace
