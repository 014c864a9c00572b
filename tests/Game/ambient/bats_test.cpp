/*
 * Checks a flight of bats and the chimney that puffs soot and, on a click, lets such a flight out.
 * Each test sets up an effect and steps it through the driver, so time passes only by frames, and
 * their number and length decide whether a click falls before or after the chimney's guard time.
 * Some tests read the effect's fields and sprites; the course tests hand the driver a recorder and
 * check the draws of the whole run against a record.
 */
#include "Game/ambient/bats.h"
#include "Game/ambient/chimneybats.h"

#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

namespace {

class BatsTest : public EffectFixture {
protected:
    Bats bats;
    // Built from the fixture's shader, which belongs to the base class and so exists before this
    // member.
    EffectDriver driver{shader};
    Camera camera;
    const Vector3 p0{-2000, 0, 3000}, p1{-500, -300, 4000}, p2{500, -300, 5000}, p3{2000, 0, 6000};

    BatsTest()
    {
        AddGrid("bats", 384, 384);
        AddGrid("soot", 64, 64);
        camera.Reset(1280, 768, 640);
    }

    // The tavern's chimney, with three bats to let out.
    void SetUpChimney(ChimneyBats& chimney)
    {
        FRect opening;
        opening.Set(550, 448, 60, 105);
        chimney.SetSource(opening, 0xFF424242, 0xFF000000);
        chimney.SetPath(camera, p0, p1, p2, p3, 3, 0.5f, 0);
    }
};

TEST_F(BatsTest, EachBatFadesInAndTheFlightEndsWithTheLastOne)
{
    // One bat with a wait of 0.1 s, which the first two frames of 0.05 s use up without a draw.
    bats.Setup(camera, p0, p1, p2, p3, 1, 0, 0.1f);
    EXPECT_EQ(bats.path.points.count, 121);
    driver.Frame({&bats}, {}, 0.05f);
    driver.Frame({&bats}, {}, 0.05f);
    EXPECT_TRUE(driver.draws.empty()) << "still waiting";
    driver.Frame({&bats}, {}, 0.05f);
    // This frame is 0.05 s into the flight; an alpha of 1/3 fits a fade-in of 0.15 s.
    EXPECT_NEAR(bats.batSprite.GetAlpha(0), 1.0f / 3, 1e-4f);
    // Changed in mid-fade: 0.2 s into the flight the fade is over, and the sprite must stop at
    // this value instead of 1.
    bats.alpha = 0.75f;
    for (std::int32_t i = 0; i < 3; ++i)
        driver.Frame({&bats}, {}, 0.05f);
    EXPECT_FLOAT_EQ(bats.batSprite.GetAlpha(0), 0.75f);
    EXPECT_EQ(driver.draws.size(), 1u);

    bats.Setup(camera, p0, p1, p2, p3, 6, 3, 0);
    // A negative progress is the time a bat still has to wait. It must be read before the first
    // frame, since frames move it on.
    const float lastStart = -bats.bats[0].progress;
    for (std::int32_t i = 1; i < 6; ++i)
        EXPECT_LT(-bats.bats[i].progress, lastStart) << "the first bat waits longest";
    float flown = 0;
    // The 10 s limit ends the loop even if the flight never does.
    while (bats.IsActive() && flown < 10) {
        driver.Frame({&bats}, {}, 0.01f);
        flown += 0.01f;
    }
    // The flight lasts until 1.75 s after the last start; the tolerance is two steps of 0.01 s.
    EXPECT_NEAR(flown, lastStart + 1.75f, 0.02f);
    EXPECT_EQ(bats.bats.count, 0);
}

TEST_F(BatsTest, AChimneyClickWorksOnceAndOnlyAfterItsGuardTime)
{
    ChimneyBats chimney;
    SetUpChimney(chimney);
    EXPECT_TRUE(chimney.IsActive());
    // 79 frames of 0.1 s make 7.9 s, just short of the 8 s guard; the 0.15 s frame further down
    // passes it.
    for (std::int32_t i = 0; i < 79; ++i)
        driver.Frame({&chimney}, {}, 0.1f);
    EXPECT_GT(chimney.emitter.GetParticleCount(), 0) << "puffing since 5 s";
    chimney.Start();
    EXPECT_EQ(chimney.state, 0) << "within 8 s";
    driver.Frame({&chimney}, {}, 0.15f);
    chimney.SetDepth(20);
    chimney.Start();
    EXPECT_EQ(chimney.state, 1);
    // The accepted click adds 100 to the depth of 20. The same check after the second click would
    // give 220 if the depth were raised again.
    EXPECT_FLOAT_EQ(chimney.GetDepth(), 120);
    driver.Frame({&chimney}, {}, 0.1f);
    driver.Frame({&chimney}, {}, 0.15f);
    EXPECT_EQ(chimney.state, 2);
    chimney.Start();
    EXPECT_EQ(chimney.state, 2) << "a second click does nothing";
    EXPECT_FLOAT_EQ(chimney.GetDepth(), 120);
    for (std::int32_t i = 0; i < 30; ++i)
        driver.Frame({&chimney}, {}, 0.1f);
    EXPECT_FALSE(chimney.bats.IsActive()) << "flown";
    EXPECT_TRUE(chimney.IsActive());
}

// Six bats leave one after another, fade in and fly the path to its end.
TEST_F(BatsTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/ambient/records/bats.draws", "Bats");
    driver.course = &course;
    bats.Setup(camera, p0, p1, p2, p3, 6, 1, 0.1f);
    for (std::int32_t frame = 0; frame < 240 && bats.IsActive(); ++frame)
        driver.Frame({&bats});
    ASSERT_FALSE(bats.IsActive()) << "the flight ends by itself";
    driver.Frame({&bats});
    course.Check();
}

using ChimneyBatsTest = BatsTest;

// Puffs from 5 s; a click within the guard time does nothing, the one after it blasts
// soot and lets three bats out, and a further click does nothing.
TEST_F(ChimneyBatsTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/ambient/records/chimneybats.draws", "ChimneyBats", 0.25f);
    driver.course = &course;
    ChimneyBats chimney;
    SetUpChimney(chimney);
    driver.Run(chimney, 2 * 60);
    course.Note("click within the guard time");
    chimney.Start();
    ASSERT_EQ(chimney.state, 0);
    driver.Run(chimney, 7 * 60);
    course.Note("click on the chimney");
    chimney.Start();
    ASSERT_EQ(chimney.state, 1);
    // The state is tested too, because waiting for the bats alone could end the loop before they
    // are let out.
    for (std::int32_t frame = 0; frame < 400 && (chimney.state < 2 || chimney.bats.IsActive()); ++frame)
        driver.Frame({&chimney});
    ASSERT_FALSE(chimney.bats.IsActive()) << "the bats have flown";
    driver.Run(chimney, 30);
    course.Note("click again");
    chimney.Start();
    driver.Run(chimney, 30);
    course.Check();
}

// Left unclicked, it puffs every 8 to 16 s after the first puff at 5 s: sampled from 12 s
// (the first puff's soot gone) through the second puff (at 19.5 s) and the third (at
// 35.2 s).
TEST_F(ChimneyBatsTest, DrawsItsLaterPuffs)
{
    DrawCourse course(shader, "Game/ambient/records/chimneybatspuffs.draws", "ChimneyBats", 0.5f);
    course.PassUnseen(12, 0.5f);
    driver.course = &course;
    ChimneyBats chimney;
    SetUpChimney(chimney);
    // 38 s leaves nearly 3 s of the third puff, due at 35.2 s, in the course.
    driver.Run(chimney, 38 * 60);
    course.Check();
}

} // namespace
