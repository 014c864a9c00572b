/*
 * Runs a dust effect through an EffectDriver and checks its pools, its sprite and its recorded
 * frames. Setup fills the pools and pre-runs the motes at once, so they can be inspected before a
 * frame is stepped. Lights are added after Setup, since they are refused while the effect is idle
 * in low detail. A rate of zero leaves the motes to the test, which can then place one whose
 * brightness and colour are known in advance.
 */
#include "Game/ambient/fairydust.h"

#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

namespace {

class FairyDustTest : public EffectFixture {
protected:
    static constexpr std::uint32_t base = 0xFF102030;
    FairyDust dust;
    EffectDriver driver{shader};

    FairyDustTest() { AddGrid("dust2", 32, 32); }

    std::int32_t AliveCount() const
    {
        std::int32_t alive = 0;
        for (std::int32_t i = 0; i < dust.motes.count; ++i)
            alive += dust.motes[i].alive ? 1 : 0;
        return alive;
    }

    // The only mote, at rest and not twinkling, at that point.
    void PlaceMote(const Vector3& position)
    {
        for (std::int32_t i = 0; i < dust.motes.count; ++i)
            dust.motes[i].alive = false;
        DustMote& mote = dust.motes[0];
        // Resetting the slot drops whatever an earlier mote left in it, so only the values set
        // below decide how this one looks.
        mote = DustMote{};
        mote.position = position;
        mote.alive = true;
        mote.age = 1;
        mote.life = 10;
        mote.alpha = 0.8f;
        mote.size = 1;
    }
};

TEST_F(FairyDustTest, LowDetailLeavesItIdleAndStopsARunningOne)
{
    SetLowDetail(true);
    dust.Setup(20, base);
    EXPECT_FALSE(dust.IsActive());
    dust.AddLight(640, 384, 0.5f, 100, 1, 0xFFFFFFFF);
    EXPECT_EQ(dust.lights.count, 0);
    driver.Frame({&dust});
    EXPECT_TRUE(driver.draws.empty());

    // The option counts for a running effect too: the next frame stops it and draws nothing.
    SetLowDetail(false);
    dust.Setup(20, base);
    EXPECT_TRUE(dust.IsActive());
    SetLowDetail(true);
    driver.Frame({&dust});
    EXPECT_FALSE(dust.IsActive());
    EXPECT_TRUE(driver.draws.empty());
}

TEST_F(FairyDustTest, SetupPrerunsFourSecondsOfMotesOverTheWholeGrid)
{
    dust.Setup(20, base);
    EXPECT_EQ(dust.swirls.count, 512);
    EXPECT_EQ(dust.grid.cells.count, 12 * 12 * 12);
    // 20 motes a second for 4 s make 80.
    EXPECT_NEAR(AliveCount(), 80, 1);
    driver.Frame({&dust});
    EXPECT_GT(dust.drawnCount, 60);
    EXPECT_TRUE(dust.grid.pushes.IsEmpty()) << "no pulse within the first 0.03 s";
    // Two frames of 1/60 s reach 0.033 s, just past the 0.03 s at which the air is first pushed.
    driver.Frame({&dust});
    EXPECT_EQ(dust.grid.pushes.Count(), 512) << "one push of every swirl";
}

TEST_F(FairyDustTest, LightsColourAndBrightenTheMotesInsideThem)
{
    dust.Setup(0, base);
    // The depth is passed as a fraction of the range 10 to 30000, here about 0.213. At depth 6400
    // and focal length 640, 100 pixels span 100 * 6400 / 640 = 1000 units, the radius expected
    // below.
    const float lightDepth = 6400;
    dust.AddLight(640, 384, (lightDepth - 10) / (30000 - 10), 100, 1, 0xFFFF8000);
    ASSERT_EQ(dust.lights.count, 1);
    EXPECT_NEAR(dust.lights[0].radius, 1000, 0.1f);
    struct Case {
        const char* where;
        Vector3 position;
        float alpha;
        std::uint32_t colour;
    };
    // Unlit motes keep 0.16 of their own alpha: 0.16 * 0.8 = 0.128. At depth 320, half the focal
    // length, a further 0.75 brings that to 0.096.
    const Case cases[] = {
        {"outside every light", {5000, 0, lightDepth}, 0.16f * 0.8f, base},
        {"at the light's centre", {0, 0, lightDepth}, 0.8f, 0xFFFF8000},
        {"nearer than the focal length", {0, 3000, 320}, 0.16f * 0.8f * 0.75f, base},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        PlaceMote(c.position);
        // A frame of no length keeps the mote where it was put. As it is the only one drawn, the
        // sprite still holds its alpha and colour afterwards.
        driver.Frame({&dust}, {}, 0);
        ASSERT_EQ(dust.drawnCount, 1);
        EXPECT_NEAR(dust.moteSprite.GetAlpha(0), c.alpha, 1e-4f);
        EXPECT_EQ(dust.moteSprite.colour, c.colour);
    }
}

TEST_F(FairyDustTest, SpawningSkipsWhenEveryMoteIsAliveAndStopEmptiesThePools)
{
    dust.Setup(0, base);
    // With no free slot left, Spawn has to give up without growing the pool.
    for (std::int32_t i = 0; i < dust.motes.count; ++i)
        dust.motes[i].alive = true;
    dust.Spawn(0);
    EXPECT_EQ(AliveCount(), FairyDust::moteCount);
    dust.Stop();
    EXPECT_EQ(dust.motes.count, 0);
    EXPECT_EQ(dust.swirls.count, 0);
    EXPECT_FALSE(dust.IsActive());
}

// Motes pre-run over the screen drifting on the air, some lit by a green light, on through
// the second life of every mote (4 to 8 s) and the slowest turn of the air's swirls (20 s),
// in frames of a twentieth of a second to keep those seconds short; put out once the
// low-detail option is switched on.
TEST_F(FairyDustTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/ambient/records/fairydust.draws", "FairyDust", 0.25f);
    driver.course = &course;
    dust.Setup(30, base);
    dust.AddLight(640, 384, 0.1f, 300, 1, 0xFF40FF40);
    driver.Run(dust, 120);
    // The 2 s already run and these 18 s reach 20 s; the 400 frames that follow last 20 s, so
    // their final 2 s are seen.
    course.PassUnseen(18, 1);
    driver.Run(dust, 20 * 20, 0.05f);
    course.PassUnseen(0, 0.25f);
    course.Note("low detail");
    SetLowDetail(true);
    driver.Run(dust, 30);
    EXPECT_FALSE(dust.IsActive());
    course.Check();
}

} // namespace
